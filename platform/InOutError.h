#pragma once
// The system's own errors. Every failure the user should see is one of these;
// the UI's dispatcher shows what() in the application's error box.
#include <stdexcept>
#include <string>

namespace roder {

// Base of every error the program raises on purpose.
class TRoderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An input/output error carrying the Windows error code of the failed operation.
class TInOutError : public TRoderError {
public:
    explicit TInOutError(int code);
    int Code() const noexcept { return m_code; }

private:
    int m_code;
};

// The text shown for an input/output error code ("File not found", "I/O error 87"...).
std::string InOutErrorText(int code);

// Codes used by the file layer (Windows numbering, whatever the OS).
namespace ioerr {
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int SharingViolation = 32; // a file another program holds
inline constexpr int ReadBeyondEnd = 100;
inline constexpr int DiskFull = 101;
inline constexpr int FileNotOpen = 103;
} // namespace ioerr

// Floating-point failures of the arithmetic ("Invalid floating point operation").
class TFloatError : public TRoderError {
public:
    using TRoderError::TRoderError;
};

} // namespace roder
