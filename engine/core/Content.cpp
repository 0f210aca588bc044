/*
 * Resolves relative asset paths against one replaceable source and remembers what was decoded from
 * them. Each lookup by path first passes CheckPath, so a source sees just relative paths without
 * "..", and then takes the mutex shared by the source and the cache. Swapping the source clears
 * the cache under that same lock, so assets of the old root are not served for the new one.
 */
#include "engine/core/Content.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kd {

namespace fs = std::filesystem;

bool DirectorySource::Read(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) const {
    std::ifstream in(fs::path(root_) / path, std::ios::binary);
    if (!in) {
        error = "cannot read " + (fs::path(root_) / path).string();
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool DirectorySource::Exists(const std::string& path) const {
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    return fs::is_regular_file(fs::path(root_) / path, ec);
}

std::string DirectorySource::FileName(const std::string& path) const { return (fs::path(root_) / path).lexically_normal().string(); }

std::string Content::DefaultRoot() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("KINDAY_CONTENT_DIR"); env && *env) return env;
#ifdef KINDAY_CONTENT_DIR
    return KINDAY_CONTENT_DIR;
#else
    return "content";
#endif
}

Content::Content() { SetRoot(DefaultRoot()); }

void Content::SetRoot(std::string root) {
    // Copies root before the next line moves it away.
    auto source = std::make_unique<DirectorySource>(root);
    SetSource(std::move(source), std::move(root));
}

void Content::SetSource(std::unique_ptr<ContentSource> source, std::string root) {
    std::lock_guard lock(mutex_);
    source_ = std::move(source);
    root_ = std::move(root);
    cache_.clear();
}

std::string Content::CheckPath(const std::string& path) {
    if (path.empty()) return "the asset path is empty";
    const fs::path p(path);
    if (p.is_absolute()) return "asset path \"" + path + "\" must be relative to the content folder";
    // Compares whole path parts: "a..b.png" passes, but "x/../y.png" is refused even though it
    // would stay inside the root.
    for (const auto& part : p)
        if (part == "..") return "asset path \"" + path + "\" leaves the content folder";
    return {};
}

bool Content::Read(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) const {
    if (std::string bad = CheckPath(path); !bad.empty()) {
        error = bad;
        return false;
    }
    std::lock_guard lock(mutex_);
    return source_->Read(path, bytes, error);
}

bool Content::ReadText(const std::string& path, std::string& text, std::string& error) const {
    std::vector<uint8_t> bytes;
    if (!Read(path, bytes, error)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

bool Content::Exists(const std::string& path) const {
    if (!CheckPath(path).empty()) return false;
    std::lock_guard lock(mutex_);
    return source_->Exists(path);
}

std::string Content::FileName(const std::string& path) const {
    if (!CheckPath(path).empty()) return {};
    std::lock_guard lock(mutex_);
    return source_->FileName(path);
}

// Looks up by asset type and path together, so one file can be cached as two kinds. The lock is
// held while load runs, so a second thread asking for the same asset waits and then finds it; a
// nested request from the loader's own thread gets through because the mutex is recursive. A
// failed load is stored as a null asset with its reason, and is not tried again until the cache is
// cleared.
std::string Content::CachedImpl(std::type_index kind, const std::string& path,
                                const std::function<std::shared_ptr<void>(std::string&)>& load, std::shared_ptr<void>& out) {
    std::lock_guard lock(mutex_);
    auto key = std::make_pair(kind, path);
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        Entry entry;
        entry.asset = load(entry.error);
        it = cache_.insert_or_assign(std::move(key), std::move(entry)).first;
    }
    out = it->second.asset;
    return it->second.error;
}

void Content::ClearCaches() {
    std::lock_guard lock(mutex_);
    cache_.clear();
}

size_t Content::CachedCount() const {
    std::lock_guard lock(mutex_);
    return cache_.size();
}

}  // namespace kd
