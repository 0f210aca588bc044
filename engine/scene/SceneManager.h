// Scene loading by name: immediate (the scene is replaced at the end of the current frame) and in
// the background (parsed and built on a worker thread, with progress and a done flag, and switched in
// on the game thread).
//
// Names come from content/scenes/index.json ({"scenes": {"MainMenu": "MainMenu.json", ...}}); every
// file content/scenes/NAME.json is also known as NAME. One file may carry several names.
//
// A background load reports progress 0 to 0.9 while it builds; in the first frame after the build is
// finished it reports done (progress 1), so the loading scene's own routine sees the done flag in that
// frame, and the switch happens at the end of the same frame. A load that cannot finish (no scene of
// that name, a file that is missing or not JSON) reports failed instead, with the reason, and is
// never done: whoever waits on it must look at both. Loading never touches the time scale.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/scene/SceneFile.h"

namespace kd {

class Engine;

class SceneLoad {
public:
    float progress() const { return done_ ? 1.0f : 0.9f * buildProgress_.load(); }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    // Done or failed: nothing more will happen to this load.
    bool settled() const { return done_ || failed_; }
    // Why it failed ("file: what is wrong"); empty unless failed.
    const std::string& failureReason() const { return reason_; }
    const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    std::string name_;
    std::string file_;
    std::atomic<float> buildProgress_{0};
    std::atomic<bool> built_{false};
    uint64_t requestFrame_ = 0;
    bool done_ = false;
    bool failed_ = false;
    std::string reason_;
    BuiltScene result_;
    std::thread worker_;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // The engine's content root (Engine::content()): setting it empties the asset caches and
    // re-reads the scene index.
    void SetContentRoot(std::string root);
    const std::string& ContentRoot() const;
    void Register(const std::string& name, const std::string& file);
    bool Has(std::string_view name) const;
    std::string FileOf(std::string_view name) const;  // absolute; empty when unknown
    std::vector<std::string> Names() const;
    const std::string& CurrentName() const { return current_; }

    // Replaces the scene at the end of the frame. An unknown name is logged as an authoring fault and
    // nothing happens; returns whether the load was accepted.
    bool RequestLoad(std::string_view name);
    // The same for a scene file given by path (tests, the automation driver's loadfile).
    bool RequestLoadFile(const std::string& file, const std::string& name);
    // Starts a background load. An unknown name gives a load that has already failed.
    std::shared_ptr<SceneLoad> RequestLoadAsync(std::string_view name);
    // Builds and switches at once, between frames only (start-up, tests, tools; debug builds
    // assert it). Returns false when the file is missing or not JSON; other faults are logged and
    // the scene runs what it can.
    bool LoadNow(std::string_view name);
    bool LoadFileNow(const std::string& file, const std::string& name);
    bool LoadTextNow(const std::string& json, const std::string& name);

    // Gameplay shorthands through the current engine.
    static bool Load(std::string_view name);
    static std::shared_ptr<SceneLoad> LoadAsync(std::string_view name);

    // Headless runs and tests set this so runs are reproducible: a background load is then done in
    // the frame after it was requested, however long the worker takes (the frame waits for it).
    void SetDeterministic(bool on) { deterministic_ = on; }

    // Faults of the last scene built.
    const std::vector<SceneFault>& LastFaults() const { return lastFaults_; }

    // Frame loop hooks (the engine calls these).
    void Poll();          // finished background builds report done
    void ApplyPending();  // end of frame: switch to a requested scene
    void CancelAll();     // waits for workers; drops their results

private:
    void Switch(BuiltScene scene, const std::string& name);
    bool SwitchIfParsed(BuiltScene scene, const std::string& name);
    void ReadIndex();
    void AssertBetweenFrames() const;

    Engine& engine_;
    std::map<std::string, std::string, std::less<>> files_;  // name -> absolute path
    std::string current_;
    std::string pendingFile_, pendingName_;
    bool pending_ = false;
    std::vector<std::shared_ptr<SceneLoad>> loads_;
    std::shared_ptr<SceneLoad> switchTo_;
    std::vector<SceneFault> lastFaults_;
    bool deterministic_ = false;
    bool applying_ = false;
};

}  // namespace kd
