/*
 * Turns an error code into the message TInOutError passes to its base class, while the number
 * itself stays available through Code(); a code without its own text, such as 32, gives "I/O error
 * 32".
 */
#include "platform/InOutError.h"

namespace roder {

TInOutError::TInOutError(int code) : TRoderError(InOutErrorText(code)), m_code(code) {}

std::string InOutErrorText(int code)
{
    switch (code) {
    case ioerr::FileNotFound:
        return "File not found";
    case ioerr::PathNotFound:
        return "Invalid filename";
    case ioerr::TooManyOpenFiles:
        return "Too many open files";
    case ioerr::AccessDenied:
        return "File access denied";
    case ioerr::ReadBeyondEnd:
        return "Read beyond end of file";
    case ioerr::DiskFull:
        return "Disk full";
    default:
        return "I/O error " + std::to_string(code);
    }
}

} // namespace roder
