// The byte level of document and macro files: little-endian words without padding, counted
// Windows-1252 strings, whole-file reads (so every count is checked against the bytes left before
// it sizes anything) and atomic saves.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Longest string a file may hold, in bytes of the code page.
constexpr std::int32_t MaxFileStringBytes = 999;

// Reads from a byte buffer. The first failure (a short read, a count out of range) sticks: later
// reads return zeros and `ok` stays false, so a parser checks once per record, not once per field.
class FileReader {
public:
    static constexpr bool reading = true;

    explicit FileReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    void i32(std::int32_t& v);
    void i16(std::int16_t& v);
    void f64(double& v);
    // A string: an int32 count within 0..MaxFileStringBytes and the bytes left, then the bytes,
    // converted to UTF-8.
    void str(std::string& s);
    // A picture: an int32 count within the bytes left, then that many bytes kept as they are.
    void blob(std::vector<std::uint8_t>& bytes);
    // 1 when n lies within [lo, hi] and n items of at least bytesEach bytes fit in what is left;
    // otherwise the reader fails. Called right after a count is read, before it sizes anything.
    bool bounded(std::int64_t n, std::int64_t lo, std::int64_t hi, std::int64_t bytesEach);

    bool ok() const { return ok_; }
    void fail() { ok_ = false; }
    bool atEnd() const { return pos_ == bytes_.size(); }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    std::size_t position() const { return pos_; }

    // What the records read so far may still allocate beyond their own bytes (curve samples,
    // table columns, iteration rows); a crafted file cannot make the reader exhaust memory.
    bool chargeAllocation(std::int64_t bytes);

private:
    bool take(std::size_t n, const std::uint8_t*& p);

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
    std::int64_t allocationLeft_ = std::int64_t{1} << 30;
};

// Appends to a byte buffer; the file itself is written in one piece by `writeFileAtomically`, so
// a write error anywhere fails the whole save.
class FileWriter {
public:
    static constexpr bool reading = false;

    void i32(std::int32_t v);
    void i16(std::int16_t v);
    void f64(double v);
    // Converted to Windows-1252 and cut to MaxFileStringBytes.
    void str(const std::string& s);
    void blob(const std::vector<std::uint8_t>& bytes);
    bool bounded(std::int64_t, std::int64_t, std::int64_t, std::int64_t) { return true; }

    bool ok() const { return ok_; }
    void fail() { ok_ = false; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    void put(const std::uint8_t* p, std::size_t n) { bytes_.insert(bytes_.end(), p, p + n); }

    std::vector<std::uint8_t> bytes_;
    bool ok_ = true;
};

// Opens path for reading when it is a regular file (links followed); -1 otherwise. A FIFO, device
// or socket would block the program or never end: it is opened without blocking and refused on the
// open descriptor, so nothing can swap it in between the check and the read.
int openRegularFileForReading(const std::string& path);

// Reads a whole regular file; false when it cannot be opened or read, is not a regular file, or is
// larger than maxBytes.
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& out,
                   std::size_t maxBytes = std::size_t{1} << 30);

// The first n bytes of a regular file (fewer when it is shorter); false as `readWholeFile`.
bool readFileStart(const std::string& path, std::size_t n, std::vector<std::uint8_t>& out);

// Writes bytes to a temporary file in the target's folder, flushes it to the disk and renames it
// over path, so the previous file survives any failure. The new file keeps the permissions of the
// one it replaces. False on any error; the temporary file is removed then.
// Every save first runs `removeStaleTemporaryFiles`.
bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Removes what saves of path killed midway left beside it: regular files named
// "<name>.~<pid>-<n>.tmp" (name being path's file name) whose process no longer exists. Files of a
// save still running elsewhere, of this process, or of any other naming are never touched.
void removeStaleTemporaryFiles(const std::string& path);
