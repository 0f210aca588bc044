/*
 * Keeps a table of scene names and files, and replaces the running scene by one of three routes.
 * An immediate request fills a pending slot for ApplyPending; a background request builds on a
 * worker thread until Poll collects it and hands it to ApplyPending; the Now calls build and
 * switch on the spot. All three end in Switch. Poll has to run before ApplyPending for a finished
 * build to be switched in during the same frame.
 */
#include "engine/scene/SceneManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace kd {

namespace fs = std::filesystem;

namespace {
void LogFaults(const std::vector<SceneFault>& faults) {
    for (const SceneFault& f : faults) Log::Get().Warning("authoring fault: " + f.Format());
}
}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) { ReadIndex(); }

SceneManager::~SceneManager() { CancelAll(); }

const std::string& SceneManager::ContentRoot() const { return engine_.content().Root(); }

// The root is set first because ReadIndex looks under ContentRoot(). Clearing the table also drops
// names added through Register, so those must be registered again afterwards.
void SceneManager::SetContentRoot(std::string root) {
    engine_.content().SetRoot(std::move(root));
    files_.clear();
    ReadIndex();
}

void SceneManager::ReadIndex() {
    const fs::path scenes = fs::path(ContentRoot()) / "scenes";
    std::error_code ec;
    // With an error code, a missing scenes folder gives an empty loop instead of an exception. The
    // stem is the name: scenes/Level1.json becomes Level1.
    for (const auto& entry : fs::directory_iterator(scenes, ec)) {
        if (entry.path().extension() == ".json" && entry.path().filename() != "index.json")
            files_[entry.path().stem().string()] = entry.path().string();
    }
    std::ifstream in(scenes / "index.json");
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    Json index;
    std::string error;
    if (!ParseJson(text.str(), index, error)) {
        Log::Get().Error("scenes/index.json: " + error);
        return;
    }
    // Read after the folder, so an index entry wins when both give the same name. If the index is
    // not an object, find returns end() and the names from the folder stand alone.
    if (auto it = index.find("scenes"); it != index.end() && it->is_object())
        for (auto s = it->begin(); s != it->end(); ++s)
            if (s->is_string()) files_[s.key()] = (scenes / s->get<std::string>()).string();
}

void SceneManager::Register(const std::string& name, const std::string& file) {
    files_[name] = fs::path(file).is_absolute() ? file : (fs::path(ContentRoot()) / file).string();
}

bool SceneManager::Has(std::string_view name) const { return files_.find(name) != files_.end(); }

std::string SceneManager::FileOf(std::string_view name) const {
    auto it = files_.find(name);
    return it == files_.end() ? std::string() : it->second;
}

std::vector<std::string> SceneManager::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, file] : files_) out.push_back(name);
    return out;
}

bool SceneManager::RequestLoad(std::string_view name) {
    const std::string file = FileOf(name);
    if (file.empty()) {
        Log::Get().Once(LogLevel::Warning, "no scene " + std::string(name),
                        "authoring fault: there is no scene named \"" + std::string(name) + "\" in the build");
        return false;
    }
    return RequestLoadFile(file, std::string(name));
}

// There is one pending slot, so the last request before ApplyPending wins. True means only that
// the request was noted: if the file then fails to parse, the current scene stays.
bool SceneManager::RequestLoadFile(const std::string& file, const std::string& name) {
    pending_ = true;
    pendingFile_ = file;
    pendingName_ = name;
    return true;
}

std::shared_ptr<SceneLoad> SceneManager::RequestLoadAsync(std::string_view name) {
    auto load = std::make_shared<SceneLoad>();
    load->name_ = std::string(name);
    load->file_ = FileOf(name);
    if (load->file_.empty()) {
        load->reason_ = "there is no scene named \"" + std::string(name) + "\" in the build";
        Log::Get().Once(LogLevel::Warning, "no scene " + std::string(name), "authoring fault: " + load->reason_);
        load->failed_ = true;
        return load;
    }
    load->requestFrame_ = engine_.clock().frameCount;
    SceneLoad* raw = load.get();
    const std::string root = ContentRoot();
    // Parsing and building touch only the new, detached objects: safe off the game thread.
    load->worker_ = std::thread([raw, root] {
        // The raw pointer outlives the caller's handle because loads_ keeps the load until Poll or
        // CancelAll has joined the thread. built_ is stored last, with release, so a reader that
        // acquires it also sees the whole result_.
        raw->result_ = SceneBuilder(root).BuildFile(raw->file_, &raw->buildProgress_);
        raw->built_.store(true, std::memory_order_release);
    });
    loads_.push_back(load);
    return load;
}

bool SceneManager::LoadNow(std::string_view name) {
    const std::string file = FileOf(name);
    if (file.empty()) {
        Log::Get().Error("there is no scene named \"" + std::string(name) + "\" in the build");
        return false;
    }
    return LoadFileNow(file, std::string(name));
}

bool SceneManager::LoadFileNow(const std::string& file, const std::string& name) {
    AssertBetweenFrames();
    return SwitchIfParsed(SceneBuilder(ContentRoot()).BuildFile(file), name);
}

bool SceneManager::LoadTextNow(const std::string& json, const std::string& name) {
    AssertBetweenFrames();
    return SwitchIfParsed(SceneBuilder(ContentRoot()).BuildText(json, name), name);
}

void SceneManager::AssertBetweenFrames() const {
    Engine::AssertThreadRule(!engine_.InFrame() || applying_,
                             "an immediate scene load inside a frame would delete the running component; use Load, "
                             "which switches at the end of the frame");
}

bool SceneManager::SwitchIfParsed(BuiltScene scene, const std::string& name) {
    if (!scene.parsed) {
        LogFaults(scene.faults);
        lastFaults_ = scene.faults;
        return false;
    }
    Switch(std::move(scene), name);
    return true;
}

bool SceneManager::Load(std::string_view name) { return Engine::Current().scenes().RequestLoad(name); }

std::shared_ptr<SceneLoad> SceneManager::LoadAsync(std::string_view name) {
    return Engine::Current().scenes().RequestLoadAsync(name);
}

void SceneManager::Poll() {
    for (auto& load : loads_) {
        if (load->done_) continue;
        // In deterministic mode, a load requested in frame 10 is no longer held back by built_
        // from frame 11 on: the join below blocks until the worker ends, so a slow build cannot
        // slip to a later frame.
        const bool wait = deterministic_ && engine_.clock().frameCount > load->requestFrame_;
        if (!wait && !load->built_.load(std::memory_order_acquire)) continue;
        load->worker_.join();
        if (!load->result_.parsed) {
            LogFaults(load->result_.faults);
            load->failed_ = true;
            for (const SceneFault& fault : load->result_.faults)
                load->reason_ += (load->reason_.empty() ? "" : "; ") + fault.Format();
            if (load->reason_.empty()) load->reason_ = load->file_ + ": could not be built";
            continue;
        }
        load->done_ = true;
        switchTo_ = load;  // the latest finished load wins
    }
    // Both flags are set only after the join, so no load is erased here while its thread is still
    // joinable.
    std::erase_if(loads_, [](const auto& l) { return l->done_ || l->failed_; });
}

void SceneManager::ApplyPending() {
    if (switchTo_) {
        std::shared_ptr<SceneLoad> load = std::move(switchTo_);
        switchTo_.reset();
        Switch(std::move(load->result_), load->name_);
        pending_ = false;  // a background load that finished wins over an immediate one this frame
        return;
    }
    if (!pending_) return;
    // Cleared before the load, so a request made while the scene is being switched stays pending
    // for the next call.
    pending_ = false;
    applying_ = true;  // the end of the frame, where nothing is running: the one place a frame switches
    LoadFileNow(pendingFile_, pendingName_);
    applying_ = false;
}

// ClearScene goes before Adopt so that old and new roots do not mix. current_ is set between them,
// so code run by Adopt already sees the new name.
void SceneManager::Switch(BuiltScene scene, const std::string& name) {
    LogFaults(scene.faults);
    lastFaults_ = scene.faults;
    engine_.ClearScene();
    current_ = name;
    engine_.Adopt(std::move(scene.roots));
    engine_.NotifySceneLoaded();
}

// Joining comes before the list is cleared, because destroying a std::thread that is still
// joinable calls std::terminate. The wait lasts as long as the slowest running build.
void SceneManager::CancelAll() {
    for (auto& load : loads_)
        if (load->worker_.joinable()) load->worker_.join();
    loads_.clear();
    switchTo_.reset();
    pending_ = false;
}

}  // namespace kd
