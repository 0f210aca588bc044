// The platform services a running game has, installed in one place so the app, the tools and the
// tests that play real scenes all get the same set, wired the same way.
#pragma once

namespace kd {

class Engine;

struct ServiceOptions {
    bool headless = false;  // no sound device (the recording audio backend) and no address opened
};

// Adds physics, navigation (baked from the physics level geometry too), the user-interface event
// system and audio, and sets the device's record mode.
void InstallServices(Engine& engine, const ServiceOptions& options);

}  // namespace kd
