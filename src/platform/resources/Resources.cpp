/*
 * Turns resource paths into files under one content root, and reads or lists those files. The
 * root, its canonical form and the parsed JSON documents are shared by the whole process behind
 * one mutex; the helpers with "Locked" in their names expect the caller to hold it. Lookups of a
 * single resource pass through ResolveLocked, which checks the path, tries the extensions and
 * confirms where the real file lies. Setting the root or clearing the cache drops the documents
 * and raises the generation, so that caches built on top can notice.
 */
#include "platform/resources/Resources.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>

#include "platform/log/Log.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

struct State {
    std::mutex mutex;
    bool rootSet = false;
    fs::path root;
    fs::path canonicalRoot; // empty until first needed (the folder may be created after SetRoot)
    // The transparent comparison lets a string_view be looked up without building a string first.
    std::map<std::string, JsonDocument, std::less<>> jsonCache;
    // Atomic so that Generation() can read it without the mutex. It starts at 1, so a cache whose
    // own number starts at 0 differs from it at once.
    std::atomic<uint64_t> generation{1};
};

State& S()
{
    // Built on first use, so code running during static initialization can already call in.
    static State state;
    return state;
}

fs::path EnvironmentRoot()
{
    const char* env = std::getenv("INKFROG_ASSETS");
    return env && *env ? fs::path(env) : fs::path();
}

// Callers hold the mutex.
const fs::path& RootLocked()
{
    State& s = S();
    // The default is settled once: a later change of the environment variable has no effect until
    // a root is set again.
    if (!s.rootSet) {
        fs::path env = EnvironmentRoot();
        s.root = env.empty() ? fs::path("assets") : env;
        s.rootSet = true;
    }
    return s.root;
}

const fs::path& CanonicalRootLocked()
{
    State& s = S();
    if (s.canonicalRoot.empty()) {
        std::error_code ec;
        // weakly_canonical resolves the part of the path that exists and keeps the rest, so the
        // root folder need not exist yet.
        fs::path c = fs::weakly_canonical(fs::absolute(RootLocked(), ec), ec);
        s.canonicalRoot = ec ? fs::absolute(RootLocked()).lexically_normal() : c;
    }
    return s.canonicalRoot;
}

void SetRootLocked(const fs::path& dir)
{
    // The canonical root and the cached documents both belong to the old root, so they must go
    // together with it.
    State& s = S();
    s.root = dir;
    s.rootSet = true;
    s.canonicalRoot.clear();
    s.jsonCache.clear();
    ++s.generation;
}

// Compares whole path elements, not characters: /a/assets2/x is not inside /a/assets, because
// "assets2" differs from "assets". Both paths should be canonical, or a symlink could hide the
// real place.
bool IsInside(const fs::path& file, const fs::path& root)
{
    auto f = file.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++f) {
        if (r->empty()) continue; // a trailing separator
        if (f == file.end() || *r != *f) return false;
    }
    return true;
}

struct Found {
    fs::path file;
    // A view into the caller's extension list, valid only as long as that text lives.
    std::string_view extension;
};

std::optional<Found> ResolveLocked(std::string_view path, std::span<const std::string_view> extensions)
{
    std::string why;
    // Checked before the join below, where an absolute path would replace the root altogether.
    if (!Resources::IsValidPath(path, &why)) {
        Log::Error("resource path \"", path, "\" refused: ", why);
        return std::nullopt;
    }
    const fs::path& root = RootLocked();
    for (std::string_view ext : extensions) {
        fs::path candidate = root / (std::string(path) + std::string(ext));
        std::error_code ec;
        // The first extension with a regular file wins: with .svg before .png, a picture that has
        // both files resolves to the .svg.
        if (!fs::is_regular_file(candidate, ec)) continue;
        // A symlink inside the content folder must not lead out of it.
        fs::path real = fs::canonical(candidate, ec);
        // A file that leads outside ends the search; later extensions are not tried.
        if (ec || !IsInside(real, CanonicalRootLocked())) {
            Log::Error("resource path \"", path, "\" refused: it leads outside the resource root");
            return std::nullopt;
        }
        return Found{candidate, ext};
    }
    return std::nullopt;
}

std::optional<std::string> ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file sets the fail flag on `text`, not on `in`, so it comes back as an empty string
    // and not as a failure.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

} // namespace

void Resources::SetRoot(const fs::path& dir)
{
    std::lock_guard lock(S().mutex);
    SetRootLocked(dir);
}

void Resources::UseDefaultRoot(const fs::path& compiledDefault)
{
    fs::path env = EnvironmentRoot();
    SetRoot(env.empty() ? compiledDefault : env);
}

fs::path Resources::Root()
{
    std::lock_guard lock(S().mutex);
    // The copy is made while the lock is held, so a later SetRoot cannot change what the caller
    // has.
    return RootLocked();
}

bool Resources::IsValidPath(std::string_view path, std::string* why)
{
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (path.empty()) return fail("the path is empty");
    if (path.front() == '/') return fail("absolute paths are not resource paths");
    if (path.find('\\') != std::string_view::npos) return fail("resource paths are separated by \"/\", not \"\\\"");
    if (path.find('\0') != std::string_view::npos) return fail("the path contains a NUL character");
    size_t start = 0;
    // "<=" lets a trailing slash be caught: for "Items/" the second round starts at 6, the size,
    // and finds an empty segment.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view segment = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (segment.empty()) return fail("the path has an empty segment");
        if (segment == "..") return fail("\"..\" would leave the resource root");
        if (segment == ".") return fail("the path has a \".\" segment");
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<fs::path> Resources::Resolve(std::string_view path, std::span<const std::string_view> extensions)
{
    std::lock_guard lock(S().mutex);
    auto found = ResolveLocked(path, extensions);
    if (!found) return std::nullopt;
    return found->file;
}

std::optional<std::string> Resources::LoadText(std::string_view path)
{
    auto file = Resolve(path, kTextExtensions);
    if (!file) return std::nullopt;
    // Resolve has released the mutex by now, so the file is read without blocking other callers.
    auto text = ReadFile(*file);
    if (!text) Log::Error("resource \"", path, "\" could not be read from ", file->string());
    return text;
}

JsonDocument Resources::LoadJson(std::string_view path)
{
    // Held through reading and parsing, so two threads asking for the same path do not both parse
    // it. The mutex is not recursive: use ResolveLocked in here, never Resolve.
    std::lock_guard lock(S().mutex);
    State& s = S();
    if (auto it = s.jsonCache.find(path); it != s.jsonCache.end()) return it->second;

    JsonDocument doc;
    auto found = ResolveLocked(path, kTemplateExtensions);
    if (!found) {
        // ResolveLocked gives nothing for a refused path as well as for a missing file. The second
        // check tells them apart, since a missing file must leave `error` empty.
        if (!IsValidPath(path)) doc.error = "resource path \"" + std::string(path) + "\" refused";
        return doc;
    }
    doc.file = std::string(path) + std::string(found->extension);
    auto text = ReadFile(found->file);
    if (!text) {
        doc.error = doc.file + ": could not be read";
        return doc;
    }
    try {
        doc.json = std::make_shared<const nlohmann::json>(nlohmann::json::parse(*text, nullptr, true, /*ignore_comments=*/true));
    } catch (const nlohmann::json::parse_error& e) {
        doc.error = doc.file + ": malformed JSON: " + e.what();
        return doc;
    }
    // Only parsed documents are kept. A missing or broken file is tried again on the next call, so
    // adding or mending it needs no ClearCache.
    s.jsonCache.emplace(std::string(path), doc);
    return doc;
}

std::vector<std::string> Resources::List(std::string_view folder, std::span<const std::string_view> extensions, bool recursive)
{
    std::vector<std::string> out;
    std::lock_guard lock(S().mutex);
    // An empty folder means the root itself, which IsValidPath would refuse.
    if (!folder.empty()) {
        std::string why;
        if (!IsValidPath(folder, &why)) {
            Log::Error("resource folder \"", folder, "\" refused: ", why);
            return out;
        }
    }
    const fs::path& root = RootLocked();
    fs::path dir = folder.empty() ? root : root / std::string(folder);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;

    auto consider = [&](const fs::directory_entry& entry) {
        std::error_code e;
        if (!entry.is_regular_file(e)) return;
        std::string ext = entry.path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) return;
        // Turns <root>/Items/Pipe.json into "Items/Pipe", the form the other methods accept.
        fs::path rel = entry.path().lexically_relative(root);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    };
    if (recursive) {
        // Advancing with the error code does not throw; an error ends the walk and keeps what was
        // found so far.
        for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            consider(*it);
    } else {
        for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) consider(*it);
    }
    std::sort(out.begin(), out.end());
    // Files that differ only in extension give the same path, such as Pipe.svg and Pipe.png.
    // unique removes only neighbours, so the sort has to come first.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void Resources::ClearCache()
{
    std::lock_guard lock(S().mutex);
    S().jsonCache.clear();
    // The root stays as set, but its canonical form is worked out again in case links or folders
    // on disk have changed.
    S().canonicalRoot.clear();
    ++S().generation;
}

uint64_t Resources::Generation() { return S().generation.load(); }

} // namespace eng
