// The executable's tables and the build check, on a synthetic baron.exe.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "patches/TExePatchFile.h"
#include "platform/InOutError.h"
#include "support/FileChecks.h"
#include "support/TempFolder.h"
#include "tools/SyntheticGame.h"

using namespace roder;
namespace syn = roder::synthetic;

namespace {

class ExePatchFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        syn::TSyntheticOptions options;
        options.singlePrefs = options.multiPrefs = options.objDat = options.simIni = options.menuSound = false;
        syn::MakeSyntheticGameFolder(dir.Root(), options);
        original = dir.Read("baron.exe");
    }
    std::string Exe() const { return dir.Path("baron.exe"); }

    test::TempFolder dir;
    std::string original;
};

} // namespace

TEST_F(ExePatchFileTest, CheckPassesOnTheKnownBuildAndTouchesNothing)
{
    const int openBefore = test::OpenFileCount();
    EXPECT_TRUE(CheckVersion(dir.Root()));
    EXPECT_EQ(dir.Read("baron.exe"), original);
    EXPECT_FALSE(test::IsReadOnly(Exe()));
    if (openBefore >= 0) {
        EXPECT_EQ(test::OpenFileCount(), openBefore); // left closed
    }
}

TEST_F(ExePatchFileTest, CheckFailsOnAnyOtherFourBytes)
{
    struct Case {
        std::size_t offset;
        std::string bytes;
        const char* why;
    };
    const Case cases[] = {
        {CheckValueOffset - 1, std::string("\x02\x03\x01\x04\x00", 5), "the right bytes one earlier"},
        {CheckValueOffset, "\x04\x01\x03\x02", "big-endian order"},
        {CheckValueOffset, "\x02\x03\x01\x05", "last byte off"},
        {CheckValueOffset + 3, "\x05", "high byte off"},
    };
    for (const Case& c : cases) {
        std::string bytes = original;
        bytes.replace(c.offset, c.bytes.size(), c.bytes);
        dir.Write("baron.exe", bytes);
        EXPECT_FALSE(CheckVersion(dir.Root())) << c.why;
        EXPECT_EQ(dir.Read("baron.exe"), bytes) << c.why;
    }
}

TEST_F(ExePatchFileTest, DefaultTablesReadBack)
{
    TExePatchFile exe(dir.Root());
    exe.Open();
    long double german = 0, allies = 0;
    for (std::uint32_t i = 0; i < syn::MissionValueCount; ++i) {
        const float value = exe.ReadFloat32(MissionTableOffset + 4 * i);
        EXPECT_EQ(value, syn::DefaultMissionTable[i]);
        (i % 2 == 0 ? german : allies) += value;
    }
    for (const auto& g : syn::DefaultGunnerTable)
        EXPECT_EQ(exe.ReadFloat32(g.offset), g.value) << g.offset;
    EXPECT_EQ(exe.ReadUInt32(CheckValueOffset), ExpectedCheckValue);
    exe.Close();
    EXPECT_EQ(static_cast<float>(german), 100.0f);
    EXPECT_EQ(static_cast<float>(allies), 100.0f);
}

TEST_F(ExePatchFileTest, WritesRoundToSingleAndTouchOnlyTheirFourBytes)
{
    TExePatchFile exe(dir.Root());
    exe.Open();
    exe.WriteFloat32(1484476, 33.333L);
    exe.WriteFloat32(1484528, 1.0L + std::ldexp(1.0L, -24));         // halfway: to even, 1
    exe.WriteFloat32(1580220, 1.0L + 3 * std::ldexp(1.0L, -24));     // halfway: to even, up
    exe.WriteFloat32(1580112, 1.0L + std::ldexp(1.0L, -23) * 0.75L); // nearest, not truncated
    EXPECT_EQ(exe.ReadFloat32(1484476), 33.333f);
    EXPECT_EQ(exe.ReadFloat32(1484528), 1.0f);
    EXPECT_EQ(exe.ReadFloat32(1580220), 1.0f + std::ldexp(1.0f, -22));
    EXPECT_EQ(exe.ReadFloat32(1580112), 1.0f + std::ldexp(1.0f, -23));
    exe.Close();
    const std::string after = dir.Read("baron.exe");
    EXPECT_TRUE(test::OnlyChangedWithin(original, after, {{1484476, 4}, {1484528, 4}, {1580220, 4}, {1580112, 4}}));
    EXPECT_EQ(test::FloatAt(after, 1484476), 33.333f);
}

TEST_F(ExePatchFileTest, OnlyBaronExeCounts)
{
    // Another variant alone: the check and the tables still want baron.exe.
    std::filesystem::rename(Exe(), dir.Path("barong.exe"));
    EXPECT_EQ(test::ErrorText<TInOutError>([&] { CheckVersion(dir.Root()); }), "File not found");
    EXPECT_EQ(test::ErrorText<TInOutError>([&] { TExePatchFile(dir.Root()).Open(); }), "File not found");
#ifndef _WIN32
    // A folder copied from Windows with its names in capitals.
    std::filesystem::rename(dir.Path("barong.exe"), dir.Path("BARON.EXE"));
    EXPECT_TRUE(CheckVersion(dir.Root()));
#endif
}

TEST_F(ExePatchFileTest, ReadOnlyExecutableIsRefusedAndKeepsItsAttribute)
{
    test::PermissionsGuard guard(Exe());
    ASSERT_TRUE(guard.MakeReadOnly());
    const std::function<void()> uses[] = {
        [&] { CheckVersion(dir.Root()); },
        [&] {
            TExePatchFile exe(dir.Root());
            exe.Open();
            exe.ReadFloat32(1484472);
        },
        [&] {
            TExePatchFile exe(dir.Root());
            exe.Open();
            exe.WriteFloat32(1484472, 1250.0L);
        },
    };
    for (const auto& use : uses) {
        EXPECT_EQ(test::ErrorText<TInOutError>(use), "File access denied");
        EXPECT_TRUE(test::IsReadOnly(Exe()));
    }
    EXPECT_EQ(dir.Read("baron.exe"), original);
}

TEST_F(ExePatchFileTest, ShortFileFailsAtTheFirstFieldThatDoesNotFit)
{
    // One byte short of the check value.
    dir.Write("baron.exe", original.substr(0, CheckValueOffset + 3));
    EXPECT_EQ(test::ErrorText<TInOutError>([&] { CheckVersion(dir.Root()); }), "Read beyond end of file");

    dir.Write("baron.exe", original.substr(0, 1484500));
    TExePatchFile exe(dir.Root());
    exe.Open();
    EXPECT_EQ(exe.ReadFloat32(1484492), -15.0f);
    EXPECT_EQ(test::ErrorText<TInOutError>([&] { exe.ReadFloat32(1484504); }), "Read beyond end of file");
}
