#pragma once
// A fresh folder per test, removed afterwards (write bits restored first, so
// read-only files left by a test do not block the clean-up).
#include <cstdint>
#include <string>
#include <vector>

namespace roder::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder itself, with a trailing separator (like the game folder).
    const std::string& Root() const { return m_root; }
    // Root() + relative (forward slashes).
    std::string Path(const std::string& relative) const;
    // Writes a file, creating its folders.
    void Write(const std::string& relative, const std::string& bytes) const;
    // The whole file; empty when missing.
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

private:
    std::string m_root;
};

// Little-endian helpers for asserting file bytes.
std::int32_t Int32At(const std::string& bytes, std::size_t offset);
std::uint16_t UInt16At(const std::string& bytes, std::size_t offset);
float FloatAt(const std::string& bytes, std::size_t offset);
void PutInt32(std::string& bytes, std::size_t offset, std::int32_t value);
void PutFloat(std::string& bytes, std::size_t offset, float value);

} // namespace roder::test
