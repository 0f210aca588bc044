/*
 * Passes the command line to RunApp and returns its result as the exit code.
 */
#include "app/Options.h"

int main(int argc, char** argv) { return kd::RunApp(argc, argv); }
