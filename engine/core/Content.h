// The content service: where the game's assets come from, one per engine (Engine::content()).
// Every asset kind reads through it, so one root governs scenes, sprites, mesh textures, clips,
// controllers, sounds and fonts, and a content folder moved elsewhere moves all of them.
//
// Paths are content paths: relative, '/'-separated, never leaving the root ("sprites/ok.png").
// Behind the service is a ContentSource: a folder today; a packed archive or a platform file
// reader (an Android asset stream) can stand in its place without the callers knowing.
//
// It also holds the decoded-asset caches (images, clips, controllers, sound information, fonts),
// keyed by kind and content path, failures included, so a broken asset costs one read; changing
// the root empties them. Reads and the caches are safe from the loader thread too.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace kd {

// Where content bytes come from.
class ContentSource {
public:
    virtual ~ContentSource() = default;
    // Reads the whole of `path` (already checked); false with the reason in `error`.
    virtual bool Read(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) const = 0;
    virtual bool Exists(const std::string& path) const = 0;
    // A file name for the few readers that open files by name themselves (the sound mixer); empty
    // when the source has no files (an archive), and such a reader then reads the bytes instead.
    virtual std::string FileName(const std::string& path) const = 0;
    // The folder, or the archive's name, for messages.
    virtual std::string Describe() const = 0;
};

// A content folder on disk.
class DirectorySource final : public ContentSource {
public:
    explicit DirectorySource(std::string root) : root_(std::move(root)) {}
    bool Read(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) const override;
    bool Exists(const std::string& path) const override;
    std::string FileName(const std::string& path) const override;
    std::string Describe() const override { return root_; }

private:
    std::string root_;
};

class Content {
public:
    // The folder named by the environment's KINDAY_CONTENT_DIR, else the build's content folder.
    static std::string DefaultRoot();

    Content();
    // A folder as the content root; empties the caches.
    void SetRoot(std::string root);
    // Any other source; empties the caches.
    void SetSource(std::unique_ptr<ContentSource> source, std::string root);
    // The root as given (a folder; what tools and the validator resolve against).
    const std::string& Root() const { return root_; }
    const ContentSource& Source() const { return *source_; }

    // Empty when `path` is a content path; otherwise why not ("must be relative to the content
    // folder", "leaves the content folder").
    static std::string CheckPath(const std::string& path);

    // Reads a content path; false with "path: reason" in `error` (a bad path is refused unread).
    bool Read(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) const;
    bool ReadText(const std::string& path, std::string& text, std::string& error) const;
    bool Exists(const std::string& path) const;
    // See ContentSource::FileName; empty for a bad path too.
    std::string FileName(const std::string& path) const;

    // The cached asset of kind T at `path`, made by `load` on first use (null for a failure, with
    // the reason in `error` each time it is asked for). T is the asset type: Bitmap, AnimationClip...
    template <class T>
    std::shared_ptr<T> Cached(const std::string& path, const std::function<std::shared_ptr<T>(std::string& error)>& load,
                              std::string* error = nullptr) {
        using Plain = std::remove_const_t<T>;
        std::shared_ptr<void> made;
        const std::string reason = CachedImpl(
            typeid(Plain), path, [&](std::string& e) { return std::shared_ptr<void>(std::const_pointer_cast<Plain>(load(e))); }, made);
        if (!made && error) *error = reason;
        return std::static_pointer_cast<Plain>(made);
    }
    void ClearCaches();
    size_t CachedCount() const;

private:
    struct Entry {
        std::shared_ptr<void> asset;
        std::string error;
    };
    std::string CachedImpl(std::type_index kind, const std::string& path,
                                  const std::function<std::shared_ptr<void>(std::string&)>& load, std::shared_ptr<void>& out);

    std::string root_;
    std::unique_ptr<ContentSource> source_;
    mutable std::recursive_mutex mutex_;  // a loader may ask for what it is made of (a controller's clips)
    std::map<std::pair<std::type_index, std::string>, Entry> cache_;
};

}  // namespace kd
