// The preference store opening a damaged file: any bytes as prefs.db. It opens (moving the file
// aside, keeping what rows it can), reads, writes and reopens without a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const fs::path dir = fs::temp_directory_path() / ("kinday-fuzz-prefs-" + std::to_string(getpid()));
    kd::Log::Get().SetEchoLevel(kd::LogLevel::Off);
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    std::ofstream(dir / "prefs.db", std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        kd::Prefs prefs;
        prefs.Open(dir.string());
        for (const auto& [key, value] : prefs.All()) (void)prefs.GetInt(key);
        prefs.SetInt("Level", 3);
        prefs.Commit();
    }
    kd::Prefs again;
    again.Open(dir.string());
    if (!again.Path().empty() && again.GetInt("Level") != 3) __builtin_trap();  // what was saved is there
    kd::Log::Get().Clear();
    return 0;
}
