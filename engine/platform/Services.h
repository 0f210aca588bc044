// The platform services a running game has, installed in one place so the app, the tools and the
// tests that play real scenes all get the same set, wired the same way.
#pragma once

namespace kd {

class Engine;

struct ServiceOptions {
    bool headless = false;  // no sound device (the recording audio backend) and no address opened
};

// Adds, in this order (which is their order in every phase of the frame): physics, navigation
// (baked from the physics level geometry too), animation, the user-interface event system and
// audio; and sets the device's record mode. docs/engine.md has the table.
void InstallServices(Engine& engine, const ServiceOptions& options);

}  // namespace kd
