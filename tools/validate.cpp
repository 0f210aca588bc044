// kinday-validate: loads every scene and prefab under the content folder and prints every fault,
// one per line, as "file: object/path: Component.field: what is wrong". Exits 1 when there was any.
//
//   kinday-validate [--content DIR] [FILE...]
// With files, checks just those (scene files, or prefab files holding an "object").
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"

namespace fs = std::filesystem;

namespace {

// A file that fails to parse also gives false, and its error text is dropped here; main then
// passes it to BuildFile like a scene.
bool IsPrefab(const fs::path& file) {
    kd::Json doc;
    std::string error;
    return kd::ParseJsonFile(file.string(), doc, error) && doc.is_object() && doc.contains("object");
}

}  // namespace

int main(int argc, char** argv) {
    std::string content;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--content" && i + 1 < argc) content = argv[++i];
        else if (arg == "--help" || arg == "-h") {
            std::puts("usage: kinday-validate [--content DIR] [FILE...]");
            return 0;
        } else files.push_back(arg);
    }
    kd::Log::Get().SetEchoLevel(kd::LogLevel::Off);
    // The folder comes from --content first, then from the environment variable, then from the
    // path compiled in. A variable set to an empty string counts as unset.
    if (content.empty()) {
        if (const char* env = std::getenv("KINDAY_CONTENT_DIR"); env && *env) content = env;
        else content = KINDAY_CONTENT_DIR;
    }
    content = fs::absolute(content).lexically_normal().string();
    if (files.empty()) {
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(content, ec)) {
            const fs::path& p = entry.path();
            // Subfolders count too: prefabs/ui/a.json has the parent "ui" but still matches on
            // "/prefabs/" in its path. The index is left out because it is no scene; its entries
            // are checked below.
            if (entry.is_regular_file() && p.extension() == ".json" && p.filename() != "index.json" &&
                (p.parent_path().filename() == "scenes" || p.parent_path().filename() == "prefabs" ||
                 p.string().find("/prefabs/") != std::string::npos || p.string().find("/scenes/") != std::string::npos))
                files.push_back(p.string());
        }
        // Directory iteration has no fixed order, so sorting keeps the report the same from run to
        // run. Files named on the command line keep the order given.
        std::sort(files.begin(), files.end());
    }

    kd::SceneBuilder builder(content);
    size_t faults = 0;
    // Every name the scene index gives must lead to a file.
    kd::Engine engine;
    engine.scenes().SetContentRoot(content);
    // This check runs even when files were named, so such a run can also report index faults.
    for (const std::string& name : engine.scenes().Names()) {
        if (!fs::is_regular_file(engine.scenes().FileOf(name))) {
            std::printf("scenes/index.json: (file): scene \"%s\" names a file that does not exist\n", name.c_str());
            ++faults;
        }
    }
    for (const std::string& file : files) {
        const fs::path path = fs::absolute(file);
        kd::BuiltScene built;
        if (IsPrefab(path)) {
            std::error_code ec;
            fs::path rel = fs::relative(path, content, ec);
            // With content /c, /c/prefabs/a.json becomes prefabs/a.json and is inside, while
            // /d/a.json becomes ../d/a.json and is built from its full path instead.
            bool inside = !ec && !rel.empty() && *rel.begin() != "..";
            built = inside ? builder.BuildPrefab(rel.generic_string()) : builder.BuildFile(path.string());
        } else {
            built = builder.BuildFile(path.string());
        }
        for (const kd::SceneFault& f : built.faults) std::printf("%s\n", f.Format().c_str());
        faults += built.faults.size();
    }
    // The summary goes to stderr, so stdout carries only fault lines. Its fault total includes
    // those from the index.
    std::fprintf(stderr, "kinday-validate: %zu file(s), %zu fault(s)\n", files.size(), faults);
    return faults == 0 ? 0 : 1;
}
