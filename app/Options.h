/*
 * Declares the application's entry point, which takes the command line and returns an exit code.
 */
#pragma once
namespace kd {
int RunApp(int argc, char** argv);
}
