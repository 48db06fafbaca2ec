// Little-endian encodings over memory buffers, whole-file reads and the atomic save (POSIX open,
// fsync and rename: std::ofstream cannot flush to the disk nor create a file exclusively).
#include "document/byte_stream.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "document/cp1252.h"

bool FileReader::take(std::size_t n, const std::uint8_t*& p) {
    if (!ok_ || n > remaining()) {
        ok_ = false;
        return false;
    }
    p = bytes_.data() + pos_;
    pos_ += n;
    return true;
}

void FileReader::i32(std::int32_t& v) {
    const std::uint8_t* p = nullptr;
    if (!take(4, p)) {
        v = 0;
        return;
    }
    const std::uint32_t u = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                            std::uint32_t{p[3]} << 24;
    v = static_cast<std::int32_t>(u);
}

void FileReader::i16(std::int16_t& v) {
    const std::uint8_t* p = nullptr;
    if (!take(2, p)) {
        v = 0;
        return;
    }
    v = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | p[1] << 8));
}

void FileReader::f64(double& v) {
    const std::uint8_t* p = nullptr;
    if (!take(8, p)) {
        v = 0.0;
        return;
    }
    std::uint64_t u = 0;
    for (int k = 7; k >= 0; --k) u = u << 8 | p[k];
    v = std::bit_cast<double>(u);
}

void FileReader::str(std::string& s) {
    std::int32_t n = 0;
    i32(n);
    s.clear();
    if (!bounded(n, 0, MaxFileStringBytes, 1)) return;
    const std::uint8_t* p = nullptr;
    if (!take(static_cast<std::size_t>(n), p)) return;
    s = cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)));
}

void FileReader::blob(std::vector<std::uint8_t>& bytes) {
    std::int32_t n = 0;
    i32(n);
    bytes.clear();
    if (!bounded(n, 0, INT32_MAX, 1)) return;
    const std::uint8_t* p = nullptr;
    if (!take(static_cast<std::size_t>(n), p)) return;
    bytes.assign(p, p + n);
}

bool FileReader::bounded(std::int64_t n, std::int64_t lo, std::int64_t hi, std::int64_t bytesEach) {
    if (!ok_) return false;
    if (n < lo || n > hi || (bytesEach > 0 && n > static_cast<std::int64_t>(remaining()) / bytesEach)) {
        ok_ = false;
        return false;
    }
    return true;
}

bool FileReader::chargeAllocation(std::int64_t bytes) {
    if (bytes < 0 || bytes > allocationLeft_) {
        ok_ = false;
        return false;
    }
    allocationLeft_ -= bytes;
    return true;
}

void FileWriter::i32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                               static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
    put(b, 4);
}

void FileWriter::i16(std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8)};
    put(b, 2);
}

void FileWriter::f64(double v) {
    std::uint64_t u = std::bit_cast<std::uint64_t>(v);
    std::uint8_t b[8];
    for (auto& byte : b) {
        byte = static_cast<std::uint8_t>(u);
        u >>= 8;
    }
    put(b, 8);
}

void FileWriter::str(const std::string& s) {
    std::string bytes = utf8ToCp1252(s);
    if (bytes.size() > static_cast<std::size_t>(MaxFileStringBytes)) bytes.resize(MaxFileStringBytes);
    i32(static_cast<std::int32_t>(bytes.size()));
    put(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void FileWriter::blob(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        ok_ = false;
        return;
    }
    i32(static_cast<std::int32_t>(bytes.size()));
    put(bytes.data(), bytes.size());
}

int openRegularFileForReading(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

namespace {

// Up to `limit` bytes from the start of an open file; false on a read error.
bool readUpTo(int fd, std::size_t limit, std::vector<std::uint8_t>& out) {
    out.clear();
    std::uint8_t chunk[65536];
    while (out.size() < limit) {
        const std::size_t want = std::min(sizeof chunk, limit - out.size());
        const ssize_t n = ::read(fd, chunk, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    return true;
}

}  // namespace

bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
    out.clear();
    const int fd = openRegularFileForReading(path);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) <= maxBytes;
    if (ok) {
        out.reserve(static_cast<std::size_t>(st.st_size));
        // One byte past the limit tells a file that grew while it was read from one that fits.
        ok = readUpTo(fd, maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1, out) && out.size() <= maxBytes;
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

bool readFileStart(const std::string& path, std::size_t n, std::vector<std::uint8_t>& out) {
    out.clear();
    const int fd = openRegularFileForReading(path);
    if (fd < 0) return false;
    const bool ok = readUpTo(fd, n, out);
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

namespace {

// A save writes "<document>.~<process id>-<counter>.tmp" beside the document.
constexpr std::string_view TemporaryInfix = ".~";
constexpr std::string_view TemporarySuffix = ".tmp";

bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process id in a temporary name of a save of `document`, or 0 when `name` is not one.
long temporaryOwner(std::string_view name, std::string_view document) {
    if (name.size() <= document.size() + TemporaryInfix.size() + TemporarySuffix.size() ||
        name.substr(0, document.size()) != document || !name.ends_with(TemporarySuffix))
        return 0;
    name.remove_prefix(document.size());
    if (!name.starts_with(TemporaryInfix)) return 0;
    name.remove_prefix(TemporaryInfix.size());
    name.remove_suffix(TemporarySuffix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos) return 0;
    const std::string_view pid = name.substr(0, dash);
    if (!allDigits(pid) || !allDigits(name.substr(dash + 1)) || pid.size() > 9) return 0;
    long value = 0;
    for (char c : pid) value = value * 10 + (c - '0');
    return value;
}

// Opens a new file beside path that no one else can have opened: created exclusively under a name
// that carries the process id and a counter.
int openTemporaryBeside(const std::string& path, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path;
        tempPath.append(TemporaryInfix).append(std::to_string(::getpid())).append("-");
        tempPath.append(std::to_string(counter++)).append(TemporarySuffix);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The folder's entry for the new name reaches the disk too; a folder that cannot be synced (some
// network file systems) does not make the save fail.
void syncFolderOf(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void removeStaleTemporaryFiles(const std::string& path) {
    const std::filesystem::path target(path);
    const std::string document = target.filename().string();
    if (document.empty()) return;
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return;
    const long self = static_cast<long>(::getpid());
    for (const std::filesystem::directory_entry& entry : it) {
        const long owner = temporaryOwner(entry.path().filename().string(), document);
        if (owner <= 0 || owner == self) continue;
        // A save still running in another process keeps its file; only a dead writer's is stale.
        if (::kill(static_cast<pid_t>(owner), 0) == 0 || errno != ESRCH) continue;
        std::error_code typeError;
        if (!entry.is_regular_file(typeError) || entry.is_symlink(typeError)) continue;
        std::error_code ignored;
        std::filesystem::remove(entry.path(), ignored);
    }
}

bool writeFileAtomically(const std::string& requestedPath, std::span<const std::uint8_t> bytes) {
    if (requestedPath.empty()) return false;
    // Saving through a symbolic link replaces the file it names, not the link.
    std::string path = requestedPath;
    std::error_code linkError;
    if (std::filesystem::is_symlink(path, linkError)) {
        const std::filesystem::path target = std::filesystem::canonical(path, linkError);
        if (!linkError) path = target.string();
    }
    removeStaleTemporaryFiles(path);
    std::string tempPath;
    const int fd = openTemporaryBeside(path, tempPath);
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes);
    struct stat previous {};
    if (ok && ::stat(path.c_str(), &previous) == 0) {
        if (!S_ISREG(previous.st_mode)) ok = false;  // never replace a folder or a device
        else ::fchmod(fd, previous.st_mode & 07777);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) {
        std::error_code ec;
        std::filesystem::rename(tempPath, path, ec);
        ok = !ec;
    }
    if (!ok) {
        std::error_code ignored;
        std::filesystem::remove(tempPath, ignored);
        return false;
    }
    syncFolderOf(path);
    return true;
}
