#include "patches/TExePatchFile.h"

#include <utility>

#include "platform/CheckedCopy.h"
#include "platform/Files.h"
#include "platform/GamePaths.h"
#include "platform/InOutError.h"

namespace roder {

TExePatchFile::TExePatchFile(std::string gameFolder, TInUseCheck inUse)
    : m_gameFolder(std::move(gameFolder)), m_inUse(inUse)
{
}

void TExePatchFile::Open()
{
    // Always baron.exe, opened for writing even to read; the attributes stay as they
    // are, so a read-only executable fails here. The name is matched case-insensitively.
    m_path = platform::ResolveGamePath(m_gameFolder + "baron.exe");
    m_file.Open(m_path);
    m_readyToWrite = false;
}

float TExePatchFile::ReadFloat32(std::uint32_t offset)
{
    return m_file.ReadFloat32(offset);
}

void TExePatchFile::WriteFloat32(std::uint32_t offset, long double value)
{
    if (!m_readyToWrite) {
        BeforeFirstWrite();
        m_readyToWrite = true;
    }
    m_file.WriteFloat32(offset, static_cast<float>(value)); // nearest single-precision value
}

std::uint32_t TExePatchFile::ReadUInt32(std::uint32_t offset)
{
    return m_file.ReadUInt32(offset);
}

void TExePatchFile::BeforeFirstWrite()
{
    // Windows will not let the running game's file be written; Linux would, under the game.
    if (m_inUse(m_path))
        throw TInOutError(ioerr::SharingViolation);
    // Only the build whose tables these are is worth keeping; the windows write no other.
    // The name is matched without regard to case, so a backup made under another one is found.
    if (m_file.ReadUInt32(CheckValueOffset) == ExpectedCheckValue) {
        const std::string nameOnDisk = platform::NameOnDisk(m_path);
        const std::string backup = m_gameFolder + nameOnDisk + ExeBackupSuffix;
        // A name found taken is looked at; one that came free meanwhile is tried again.
        for (int attempt = 0; !platform::CopyToNewFile(m_path, backup); ++attempt) {
            std::uint64_t backupSize = 0;
            const platform::TPathKind kind = platform::ProbeName(backup, &backupSize);
            if (kind == platform::TPathKind::Missing && attempt == 0)
                continue;
            // A second name of the executable would change with it.
            if (kind == platform::TPathKind::File && backupSize == platform::FileSize(m_path) &&
                !platform::IsSameFile(backup, m_path))
                return;
            throw TRoderError("The backup name " + platform::NameOnDisk(backup) +
                              " is taken by something that is not a copy of " + nameOnDisk +
                              ". Move it away and save again.");
        }
    }
}

void TExePatchFile::Close()
{
    m_file.Close();
}

bool CheckVersion(const std::string& gameFolder)
{
    TExePatchFile exe(gameFolder);
    exe.Open();
    const std::uint32_t value = exe.ReadUInt32(CheckValueOffset);
    exe.Close();
    return value == ExpectedCheckValue;
}

} // namespace roder
