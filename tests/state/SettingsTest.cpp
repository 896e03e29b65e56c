/*
 * Checks how the game's state is saved to and loaded from a binary file, by writing real files
 * into the test's folder and comparing globals or raw bytes afterwards. Broad tests fill the saved
 * globals with distinct values, snapshot them, save, reset to the built-in state and load again.
 * Narrow tests build small files record by record with FileBuilder, so one rule or one fault can
 * be seen alone. ToFourByteLayout turns a save of the running build into the form with 4-byte long
 * fields, which must load to the same state. The state lives in globals shared by the tests, so a
 * test that loads several files resets or presets what it checks before each load. The last tests
 * cover the separate flags file, the keychain calls and the temporary file of a save.
 */
#include <cstring>

#include "data/state/Money.h"
#include "data/state/SettingsRecords.h"
#include "tests/state/StateTestSupport.h"

namespace {

using statetest::FileBuilder;
using statetest::ReadFile;
using statetest::StateTest;
using statetest::TakeSnapshot;
using statetest::WriteFile;

// Gives every saved global its own value (long fields stay below 2^32 so a
// 32-bit device's file can hold them too).
void SetDistinctState() {
    // Each call of next() adds 7 and returns the sum, so the time and counter fields get 1007,
    // 1014, 1021 and so on. No two of them are equal, and a load that swaps two such fields shows
    // up in the snapshot.
    unsigned int n = 1000;
    auto next = [&n] { return n += 7; };
    g_nVolumeSfx = 61;
    g_bMute = true;
    MoneyRestoreBalance(98765432101ULL);  // credits are 8 bytes in both layouts
    g_nCreditsPerLine = 7500;
    g_nNumLines = 35;
    g_nDenomIndex = 7;
    g_nBonusCredits = 12345;
    g_dwBonusCreditTime = next();
    g_nExperience = 0x1234567890ULL;
    g_eActiveBoosterType = 2;
    g_nActiveWandSpinsLeft = 9;
    g_nNumWandsOwned = 13;
    g_bTapToSpin = false;
    g_dwRatePopupTime = next();
    g_dwSharePopupTime = next();
    g_dwStorePopupTime = next();
    g_dwCheckForUpdateTime = next();
    g_bDisplayHelpPopups[0] = false;
    g_bDisplayHelpPopups[2] = true;
    g_bDisplayHelpPopups[3] = false;
    g_bDisplayHelpPopups[4] = false;
    g_nDataBuildNum = 17;
    g_sScoreCardStats.nSpins = next();
    g_sScoreCardStats.nFreeSpinsWon = next();
    g_sScoreCardStats.nBonusRounds = 0x200000001ULL;
    g_sScoreCardStats.nBiggestWin = 0x300000002ULL;
    g_sScoreCardStats.nTotalWon = 0x400000003ULL;
    g_nLastNewsNum = 21;
    g_bReachedMaxLevel = true;
    g_bAllowNotifications = false;
    g_bMadePurchase = true;
    g_dwDailySpinTime = next();
    g_nDailySpinCount = 33;
    g_nDayInterstitialShown = 35;
    g_nNumInterstitialShownToday = 36;
    g_nMaxInterstitialShownToday = 37;
    g_bAchievementUnlocked[1] = true;
    g_bAchievementUnlocked[6] = true;
    g_bAchievementUnlocked[8] = true;
    g_nLoyaltyCoinBonusVersion = 40;
    g_nLoyaltyCoinBonus = 0x500000004ULL;
    g_bEnableDoubleUp = false;
    g_dwTimedSaleDuration = next();
    g_dwTimedSaleTimer = next();
    g_dwTimedSaleDay = next();
    g_dwSelfPromoPopupTime = next();
    g_nNoWinCount = 47;
    // With 13 slots the counts run 0, 1, 2 four times and end with 0, which gives the 12. A total
    // of 25 would be folded into one slot on load and the round trip would fail. The amounts are
    // above 2^32, from 0x100000000 in slot 0 to 0xD0000000C in slot 12, so a credit cut to 4 bytes
    // cannot go unnoticed.
    for (int i = 0; i < kNumDenoms; ++i) {
        g_nBigWinCount[i] = i % 3;  // 12 pieces in all: below the reset threshold
        g_nBigWins[i] = 0x100000000ULL * (i + 1) + static_cast<unsigned long long>(i);
    }
    g_dwDailyBonusDay = next();
    std::strcpy(g_szSupportGUID, "A1B2C3D4E5F60718293A4B5C6D7E8F90");
    g_dwFreeCoinDay = next();
    g_nFreeCoinCount = 53;
    g_dwCurrentDay = next();
    g_dwNewUserDayCount = 4;  // any saved value reads back as 4
    g_dwLastPurchaseDayCount = next();
    g_dwLastConsecutiveDay = next();
    g_nNumConsecutiveDays = 58;
    // The log is emptied first so that the kept fixture bytes depend on these three calls alone.
    // One product is logged twice, on different days and with another product between, so a
    // repeated purchase is part of the saved state too.
    ClearPurchaseLog();
    LogPurchaseOnDay("rer.evazurudari.zizavevovozoraved.acoin3", next());
    LogPurchaseOnDay("rer.evazurudari.zizavevovozoraved.abooster1", next());
    LogPurchaseOnDay("rer.evazurudari.zizavevovozoraved.acoin3", next());
    g_nIncentivizedAdRewardTotal = 60;
    g_dwLastRewardTime = next();
    MobLib::g_nOfferwallRewardEarned = 62;
    MobLib::g_nOfferwallRewardTotal = -63000;
    g_bEnableFeatures = false;
    g_bGiveFirst5OfAKind = false;
    g_dwFreePlayTimeStart = next();
    g_dwFreePlayTimeRemaining = next();
    g_nLevelXPSwitch = 68;
    g_dwLastDailySpinTime = next();
}

// Rewrites an 8-byte-layout state file as a 32-bit device writes it: a 4-byte
// CRC and 4-byte long fields (credit fields stay 8 bytes from version 13 on).
std::vector<unsigned char> ToFourByteLayout(const std::vector<unsigned char>& in) {
    // Reads a little-endian number without moving the position. The checked at() throws on a read
    // past the end, so a malformed input stops the test instead of yielding stray bytes.
    auto get = [&in](size_t at, int width) {
        unsigned long long v = 0;
        for (int i = 0; i < width; ++i) v |= static_cast<unsigned long long>(in.at(at + i)) << (8 * i);
        return v;
    };
    // Gives the kind of value that follows a tag. Tag 38 is answered before the table lookup
    // because it closes the file with a long, and the fallback for a tag without a table entry
    // would treat it as 4 bytes and lose the position.
    auto widthOf = [](int tag) {
        if (tag == 38) return StateTable::Long;  // the integrity value
        const sStateRecord* r = FindStateRecord(tag);
        return r ? r->width : StateTable::Int;  // the version and any other tag: 4 bytes
    };
    std::vector<unsigned char> body;
    // Starts behind the 8-byte CRC field. The old checksum is dropped, since narrowing the fields
    // changes the bytes it covers.
    size_t at = 8;
    while (at < in.size()) {
        const int tag = static_cast<int>(get(at, 4));
        statetest::PutLE(body, static_cast<unsigned int>(tag), 4);
        at += 4;
        // Carries a field over at its own width and moves the position past it. It must run once
        // for each field in file order, because the next tag is read from wherever the position
        // ends up.
        auto copy = [&](int width) {
            statetest::PutLE(body, get(at, width), width);
            at += width;
        };
        // Long fields keep their low 4 bytes while the position still moves by 8. For example
        // -63000 is stored as 0xFFFFFFFFFFFF09E8 and becomes 0xFFFF09E8, which the loader has to
        // sign-extend to get -63000 back.
        switch (widthOf(tag)) {
        case StateTable::Long:
        case StateTable::SignedLong:
            statetest::PutLE(body, get(at, 8), 4);
            at += 8;
            break;
        case StateTable::Credit:
            copy(8);
            break;
        case StateTable::Bool:
            copy(1);
            break;
        case StateTable::IndexedInt:
            copy(4), copy(4);
            break;
        case StateTable::IndexedCredit:
            copy(4), copy(8);
            break;
        case StateTable::Text:
        case StateTable::PurchaseLog: {
            // The length is read before copy(4) moves past it, then that many bytes follow one by
            // one.
            const int n = static_cast<int>(get(at, 4));
            copy(4);
            for (int i = 0; i < n; ++i) copy(1);
            // A purchase entry goes on after its product id with a 4-byte count and a long day, so
            // it has one more field to narrow than a plain text.
            if (widthOf(tag) == StateTable::PurchaseLog) {
                copy(4);
                statetest::PutLE(body, get(at, 8), 4);
                at += 8;
            }
            break;
        }
        default:
            copy(4);
            break;
        }
    }
    std::vector<unsigned char> out;
    // The CRC covers the records only, not itself, and takes 4 bytes here instead of 8.
    statetest::PutLE(out, crc32(0L, body.data(), static_cast<uInt>(body.size())), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

TEST_F(StateTest, RoundTripKeepsEveryGlobal) {
    SetDistinctState();
    const auto saved = TakeSnapshot();
    CSettings settings;
    ASSERT_TRUE(settings.SaveBinary(kStateFileName));
    EXPECT_FALSE(Exists(std::string(kStateFileName) + ".tmp"));

    statetest::RestoreBuiltInState();
    // Guards the comparison below: if the reset left the globals as they were, the load could do
    // nothing and still seem to restore them.
    ASSERT_NE(TakeSnapshot(), saved);
    ASSERT_TRUE(settings.LoadBinary(kStateFileName)) << CSettings::GetLastFailure();
    EXPECT_EQ(TakeSnapshot(), saved);
    EXPECT_STREQ(CSettings::GetLastFailure(), "");
}

// The bytes of a save of every saved global, in both layouts, are the kept ones.
TEST_F(StateTest, SavedBytesAreTheKeptOnes) {
    SetDistinctState();
    CSettings settings;
    ASSERT_TRUE(settings.SaveBinary(kStateFileName));
    const auto eight = ReadFile(Doc(kStateFileName));
    statetest::ExpectFixtureBytes(eight, "distinct-state.dat");
    // The second fixture is made from the bytes just saved, so a mismatch here with a match above
    // points to ToFourByteLayout or the record table's widths, not to the save.
    statetest::ExpectFixtureBytes(ToFourByteLayout(eight), "distinct-state-32bit.dat");
}

TEST_F(StateTest, ThirtyTwoBitDeviceFileLoadsLikeItsTwin) {
    SetDistinctState();
    const auto saved = TakeSnapshot();
    CSettings settings;
    ASSERT_TRUE(settings.SaveBinary(kStateFileName));
    const auto eight = ReadFile(Doc(kStateFileName));
    const auto four = ToFourByteLayout(eight);
    // Shows that fields really were narrowed. Without it, a conversion that changed nothing would
    // let the test pass on an ordinary 8-byte file.
    ASSERT_LT(four.size(), eight.size());
    WriteFile(Doc("twin.dat"), four);

    statetest::RestoreBuiltInState();
    ASSERT_TRUE(settings.LoadBinary("twin.dat")) << CSettings::GetLastFailure();
    EXPECT_EQ(TakeSnapshot(), saved);
    EXPECT_EQ(MobLib::g_nOfferwallRewardTotal, -63000);  // sign-extended from 4 bytes
    EXPECT_EQ(CMobFile::g_nSizeOfLong, 8);               // back to 8 after the load
}

TEST_F(StateTest, FlippedByteFailsTheCrcAndTheBackupLoads) {
    MoneyRestoreBalance(424242);
    CSettings settings;
    ASSERT_TRUE(settings.SaveBinary(kStateFileName));
    ASSERT_TRUE(settings.SaveBackup(kStateFileName));
    EXPECT_EQ(ReadFile(Doc(kStateFileName)), ReadFile(Doc(std::string(kBackupPrefix) + kStateFileName)));

    auto bytes = ReadFile(Doc(kStateFileName));
    // Flips one bit in the middle of the file, well past the CRC field, so a record byte changes
    // and the stored checksum no longer fits.
    bytes[bytes.size() / 2] ^= 0x10;
    WriteFile(Doc(kStateFileName), bytes);
    // A balance of 1 differs from the saved 424242, so the check after the refused load proves
    // that a checksum failure is found before any record reaches the globals.
    MoneyRestoreBalance(1);

    EXPECT_FALSE(settings.LoadBinary(kStateFileName));
    EXPECT_STREQ(CSettings::GetLastFailure(), "ErrorLoadBinary_CRC_Invalid");
    EXPECT_EQ(MoneyBalance(), 1u);
    EXPECT_EQ(ReadFile(Doc(kStateFileName)), bytes);  // a file that fails is left in place

    // Loading the backup also puts it back as the main file: the damaged bytes checked just above
    // are gone afterwards and both files are equal again.
    ASSERT_TRUE(settings.LoadBackup(kStateFileName));
    EXPECT_EQ(MoneyBalance(), 424242u);
    EXPECT_EQ(ReadFile(Doc(kStateFileName)), ReadFile(Doc(std::string(kBackupPrefix) + kStateFileName)));
}

TEST_F(StateTest, BackupNeedsItsSource) {
    CSettings settings;
    EXPECT_FALSE(settings.SaveBackup(kStateFileName));
    // With no backup to read, the call must fail without creating a main file, which the next line
    // checks.
    EXPECT_FALSE(settings.LoadBackup(kStateFileName));
    EXPECT_FALSE(Exists(kStateFileName));
    EXPECT_FALSE(settings.LoadBinary(kStateFileName));
    EXPECT_STREQ(CSettings::GetLastFailure(), "ErrorLoadBinary_OpeningFile");

    // A folder of that name opens for reading, but is no file to load.
    std::filesystem::create_directory(Doc(kStateFileName));
    EXPECT_FALSE(settings.LoadBinary(kStateFileName));
    EXPECT_STREQ(CSettings::GetLastFailure(), "ErrorLoadBinary_OpeningFile");
}

TEST_F(StateTest, VersionRules) {
    struct Case {
        const char* what;
        int version, tag, stored;
        int* global;
        int expected;
    };
    // Each row is a file with a version, one record and the integrity value. A stored bet index of
    // 5 loads as 2 from version 32 but stays 5 from version 33, and an index of 2 is left alone.
    // Line counts below 5 are raised to 5, and the no-win count is taken over only from version 24
    // on.
    const Case cases[] = {
        {"bet index of a version-32 file", 32, 6, 5, &g_nDenomIndex, 2},
        {"bet index below 3 of a version-32 file", 32, 6, 2, &g_nDenomIndex, 2},
        {"bet index of a version-33 file", 33, 6, 5, &g_nDenomIndex, 5},
        {"lines below 5", 36, 5, 3, &g_nNumLines, 5},
        {"lines of 5", 36, 5, 5, &g_nNumLines, 5},
        {"no-win count of a version-23 file", 23, 47, 9, &g_nNoWinCount, 0},
        {"no-win count of a version-24 file", 24, 47, 9, &g_nNoWinCount, 9},
    };
    for (const Case& c : cases) {
        // Resets the globals for each row, since several rows share one global and a value left by
        // the row before could pass for a loaded one.
        statetest::RestoreBuiltInState();
        WriteFile(Doc("v.dat"), FileBuilder().Int(0, c.version).Int(c.tag, c.stored).Integrity().Bytes());
        CSettings settings;
        ASSERT_TRUE(settings.LoadBinary("v.dat")) << c.what << ": " << CSettings::GetLastFailure();
        EXPECT_EQ(*c.global, c.expected) << c.what;
    }
}

TEST_F(StateTest, NewPlayerDayCountAlwaysLoadsAsFour) {
    WriteFile(Doc("v.dat"), FileBuilder().Int(0, 36).Long(55, 9).Integrity().Bytes());
    // Starts from 0 while the file holds 9, so the 4 can come neither from the old global nor from
    // the record.
    g_dwNewUserDayCount = 0;
    CSettings settings;
    ASSERT_TRUE(settings.LoadBinary("v.dat"));
    EXPECT_EQ(g_dwNewUserDayCount, 4u);
}

TEST_F(StateTest, OldFilesHoldCreditsInLongFields) {
    // Before version 13 a credit field has the long width and is sign-extended.
    struct Case {
        int longWidth, version;
        unsigned long long stored;
        int width;
        unsigned long long expected;
    };
    // The fourth column is the number of bytes the credit takes in the file. Four bytes of
    // 0xFFFFFFFF mean -1 in version 12 and so load as ~0ULL, while version 13 uses 8 bytes even
    // when longs have 4.
    const Case cases[] = {
        {4, 12, 123456, 4, 123456},
        {4, 12, 0xFFFFFFFFULL, 4, ~0ULL},
        {8, 12, 0x123456789ULL, 8, 0x123456789ULL},
        {4, 13, 0x123456789ULL, 8, 0x123456789ULL},
    };
    for (const Case& c : cases) {
        // The volume record is placed behind the credit on purpose. If the credit were read with
        // the wrong width, the next tag would start at the wrong byte and 44 would not arrive.
        WriteFile(Doc("old.dat"), FileBuilder(c.longWidth)
                                      .Int(0, c.version)
                                      .Credit(3, c.stored, c.width)
                                      .Int(1, 44)
                                      .Integrity()
                                      .Bytes());
        MoneyRestoreBalance(0);
        CSettings settings;
        ASSERT_TRUE(settings.LoadBinary("old.dat")) << CSettings::GetLastFailure();
        EXPECT_EQ(MoneyBalance(), c.expected) << "version " << c.version << " width " << c.longWidth;
        EXPECT_EQ(g_nVolumeSfx, 44);
    }
}

TEST_F(StateTest, OversizedFileIsRefused) {
    WriteFile(Doc("big.dat"), std::vector<unsigned char>(9000, 0));
    CSettings settings;
    EXPECT_FALSE(settings.LoadBinary("big.dat"));
    // The size is what gets reported, not the checksum, so the limit is applied before the
    // contents are judged.
    EXPECT_STREQ(CSettings::GetLastFailure(), "ErrorLoadBinary_Size_Overflow");
}

TEST_F(StateTest, BigWinCountersAtTheThresholdRestartAtTheBetIndex) {
    FileBuilder file;
    file.Int(0, 36).Int(6, 2);
    const int counts[kNumDenoms] = {3, 0, 1, 4, 2, 0, 5, 1, 2, 3, 0, 4, 0};  // 25 pieces
    // Writes one indexed record per slot. The counts add up to 25, which is enough for a restart:
    // the slot of the bet index, 2, gets 19 and the others 0.
    for (int i = 0; i < kNumDenoms; ++i) file.Indexed(48, i, static_cast<unsigned int>(counts[i]), 4);
    WriteFile(Doc("bw.dat"), file.Integrity().Bytes());
    CSettings settings;
    ASSERT_TRUE(settings.LoadBinary("bw.dat"));
    for (int i = 0; i < kNumDenoms; ++i) EXPECT_EQ(g_nBigWinCount[i], i == 2 ? 19 : 0) << i;

    // 19 pieces stay as they are.
    FileBuilder below;
    below.Int(0, 36).Indexed(48, 4, 19, 4);
    WriteFile(Doc("bw.dat"), below.Integrity().Bytes());
    // Clears the 19 that the first load left in slot 2, so that it cannot count towards the total
    // of the second file, which sets slot 4 alone.
    statetest::RestoreBuiltInState();
    ASSERT_TRUE(settings.LoadBinary("bw.dat"));
    EXPECT_EQ(g_nBigWinCount[4], 19);
    EXPECT_EQ(g_nBigWinCount[0], 0);
}

TEST_F(StateTest, CrcOfNothingLoadsAndOnlyTheFixesApply) {
    // The CRC-32 of no bytes is 0, so eight zero bytes are a valid checksum field with no records
    // behind it. Such a file loads even without a version or integrity record, which leaves just
    // the adjustments made after reading.
    WriteFile(Doc("empty.dat"), std::vector<unsigned char>(8, 0));
    CMobServerTime::getInstance()->setTime(777, 0, 0.0f);
    g_dwLastPurchaseDayCount = 3;
    g_dwStorePopupTime = 55;
    auto before = TakeSnapshot();
    CSettings settings;
    ASSERT_TRUE(settings.LoadBinary("empty.dat")) << CSettings::GetLastFailure();
    auto after = TakeSnapshot();
    // Each expected change is checked and then set back to its earlier value in the copy. The
    // final comparison of the whole snapshots thus proves that nothing else moved.
    for (const char* t : {"g_dwBonusCreditTime", "g_dwRatePopupTime", "g_dwSharePopupTime",
                          "g_dwSelfPromoPopupTime", "g_dwTimedSaleTimer"}) {
        EXPECT_EQ(after[t], "777") << t;
        after[t] = before[t];
    }
    EXPECT_EQ(after["g_dwStorePopupTime"], "55");  // not 0: kept
    EXPECT_EQ(after["g_dwLastPurchaseDayCount"], "15");
    after["g_dwLastPurchaseDayCount"] = before["g_dwLastPurchaseDayCount"];
    EXPECT_EQ(after, before);
}

TEST_F(StateTest, TooShortFilesAreRefused) {
    CSettings settings;
    // All three sizes are shorter than the 8-byte CRC field. They give CRC_Issue, a different
    // answer from CRC_Invalid, which stands for a checksum that was read and did not match.
    for (size_t size : {0, 3, 7}) {
        WriteFile(Doc("short.dat"), std::vector<unsigned char>(size, 0));
        EXPECT_FALSE(settings.LoadBinary("short.dat")) << size << " bytes";
        EXPECT_STREQ(CSettings::GetLastFailure(), "ErrorLoadBinary_CRC_Issue") << size << " bytes";
    }
    // Neither layout: both the word at 4 and the word at 8 are set.
    std::vector<unsigned char> neither(16, 0);
    // In the 8-byte layout the word at 4 is the zero upper half of the CRC and the word at 8 is
    // tag 0 of the version record. In the 4-byte layout tag 0 is at 4 and the version at 8. With
    // both words set, neither reading fits.
    neither[4] = neither[8] = 1;
    WriteFile(Doc("short.dat"), neither);
    EXPECT_FALSE(settings.LoadBinary("short.dat"));
    EXPECT_STREQ(CSettings::GetLastFailure(), "ErrorLoadBinary_CRC_Issue");
}

TEST_F(StateTest, InvalidRecordsEndTheLoad) {
    // Every bad file starts with a good version record and volume 55. That is why most failures
    // end in Last_Good_1, tag 1 being the last record read in full before the fault.
    auto base = [] { return FileBuilder().Int(0, 36).Int(1, 55); };
    // 64 letters plus the closing zero byte added below make 65 stored bytes, one more than fits.
    std::string id65(64, 'g');
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* failure;
    };
    FileBuilder fullLog = base();
    // The <= writes one entry more than the log holds: p0 to p31 fill it and p32 is refused. The
    // last good tag is then 59 itself, from the entry before.
    for (int i = 0; i <= kNumPurchaseLogEntries; ++i) fullLog.Purchase("p" + std::to_string(i), 1, 2);
    // The failure text names the tag that failed and then the last good one. Rows that end inside
    // a record carry no integrity value, as nothing may follow the cut. In the last row the two
    // bytes 3, 0 are still reported as tag 3, so the absent bytes count as zero.
    const Case cases[] = {
        {"unknown tag", base().Int(34, 0).Integrity().Bytes(), "ErrorLoadBinary_Tag_Invalid_34_Last_Good_1"},
        {"wrong integrity value", base().Long(38, GetStateIntegrityValue() + 1).Bytes(),
         "ErrorLoadBinary_Tag_Invalid_38_Last_Good_1"},
        {"big-win index 13", base().Indexed(48, 13, 1, 4).Integrity().Bytes(),
         "ErrorLoadBinary_Tag_Invalid_48_Last_Good_1"},
        {"jackpot index -1", base().Indexed(49, -1, 1, 8).Integrity().Bytes(),
         "ErrorLoadBinary_Tag_Invalid_49_Last_Good_1"},
        {"achievement index 9", base().Int(39, 9).Integrity().Bytes(),
         "ErrorLoadBinary_Tag_Invalid_39_Last_Good_1"},
        {"achievement index -1", base().Int(39, -1).Integrity().Bytes(),
         "ErrorLoadBinary_Tag_Invalid_39_Last_Good_1"},
        {"identifier longer than 64", base().Text(51, 65, id65 + std::string(1, '\0')).Integrity().Bytes(),
         "ErrorLoadBinary_Tag_Invalid_51_Last_Good_1"},
        {"identifier past the end", base().Text(51, 40, "short").Bytes(),
         "ErrorLoadBinary_Tag_Invalid_51_Last_Good_1"},
        {"identifier of length 0", base().Text(51, 0, "").Integrity().Bytes(),
         "ErrorLoadBinary_Tag_Invalid_51_Last_Good_1"},
        {"product id past the end", base().Text(59, 200, "rer.x").Bytes(),
         "ErrorLoadBinary_Tag_Invalid_59_Last_Good_1"},
        {"33rd purchase entry", fullLog.Integrity().Bytes(), "ErrorLoadBinary_Tag_Invalid_59_Last_Good_59"},
        {"record cut short", base().Raw({2, 0, 0, 0}).Bytes(), "ErrorLoadBinary_Tag_Invalid_2_Last_Good_1"},
        {"tag cut short", base().Raw({3, 0}).Bytes(), "ErrorLoadBinary_Tag_Invalid_3_Last_Good_1"},
    };
    for (const Case& c : cases) {
        statetest::RestoreBuiltInState();
        WriteFile(Doc("bad.dat"), c.bytes);
        CSettings settings;
        EXPECT_FALSE(settings.LoadBinary("bad.dat")) << c.what;
        EXPECT_STREQ(CSettings::GetLastFailure(), c.failure) << c.what;
        EXPECT_EQ(g_nVolumeSfx, 55) << c.what << ": records before the fault keep their values";
        EXPECT_EQ(CMobFile::g_nSizeOfLong, 8);
    }
}

TEST_F(StateTest, SupportIdentifierOfSixtyFourBytesFits) {
    // The stored length includes the closing zero byte, so 63 letters are the longest identifier
    // that fits in 64.
    const std::string id(63, 'Z');
    WriteFile(Doc("id.dat"),
              FileBuilder().Int(0, 36).Text(51, 64, id + std::string(1, '\0')).Integrity().Bytes());
    CSettings settings;
    ASSERT_TRUE(settings.LoadBinary("id.dat")) << CSettings::GetLastFailure();
    EXPECT_EQ(std::string(g_szSupportGUID), id);
}

TEST_F(StateTest, PurchaseEntriesFillTheLogInFileOrder) {
    WriteFile(
        Doc("log.dat"),
        FileBuilder().Int(0, 36).Purchase("b.second", 4, 90).Purchase("a.first", 1, 91).Integrity().Bytes());
    // Puts an entry in the log beforehand. The load has to replace the log, not add to it, or the
    // first product of the file would not be in slot 0.
    LogPurchaseOnDay("stale.entry", 1);
    CSettings settings;
    ASSERT_TRUE(settings.LoadBinary("log.dat")) << CSettings::GetLastFailure();
    EXPECT_STREQ(g_sPurchaseLogInfo[0].szProductId, "b.second");
    EXPECT_EQ(g_sPurchaseLogInfo[0].nCount, 4);
    EXPECT_EQ(g_sPurchaseLogInfo[0].dwLastDay, 90u);
    EXPECT_STREQ(g_sPurchaseLogInfo[1].szProductId, "a.first");
    EXPECT_EQ(g_sPurchaseLogInfo[2].szProductId, nullptr);
}

TEST_F(StateTest, SaveToAnUnwritablePlaceFailsAndKeepsNothing) {
    CSettings settings;
    EXPECT_FALSE(settings.SaveBinary("no-such-dir/ud.dat"));
    // The code ends in the bare file name, without the folder part of the path.
    EXPECT_STREQ(CSettings::GetLastFailure(), "Error_SaveBinary_UnableToWriteFile_ud.dat");
}

// Called by the load for each record it reads. The context must point to a vector of int, as the
// cast is unchecked.
void CollectTag(const sStateRecordRead& record, void* context) {
    static_cast<std::vector<int>*>(context)->push_back(record.tag);
}

TEST_F(StateTest, RecordsAreWrittenInTheirFixedOrder) {
    // Tag 39 is written once per unlocked achievement and tag 59 once per logged product, so two
    // of each are set up to give the pairs expected below.
    g_bAchievementUnlocked[2] = g_bAchievementUnlocked[5] = true;
    LogPurchaseOnDay("rer.a", 1);
    LogPurchaseOnDay("rer.b", 2);
    CSettings settings;
    ASSERT_TRUE(settings.SaveBinary(kStateFileName));

    std::vector<int> want;
    auto add = [&want](int from, int to) {
        for (int t = from; t <= to; ++t) want.push_back(t);
    };
    // add() includes both ends. Tag 34 does not occur, tags 48 and 49 come once per bet size, and
    // 38 stands outside the numeric order because the integrity value closes the file.
    add(0, 33);
    add(35, 37);
    want.insert(want.end(), {39, 39});
    add(40, 47);
    want.insert(want.end(), kNumDenoms, 48);
    want.insert(want.end(), kNumDenoms, 49);
    add(50, 58);
    want.insert(want.end(), {59, 59});
    add(60, 69);
    want.push_back(38);

    std::vector<int> tags;
    ASSERT_TRUE(settings.LoadBinaryFromPath(Doc(kStateFileName).c_str(), CollectTag, &tags));
    EXPECT_EQ(tags, want);
}

TEST_F(StateTest, SaveThatOverflowsTheBufferKeepsTheOldFile) {
    CSettings settings;
    ASSERT_TRUE(settings.SaveBinary(kStateFileName));
    const auto old = ReadFile(Doc(kStateFileName));

    // A product id as long as the whole buffer leaves no room for the other records, so the save
    // must fail before it touches the existing file.
    LogPurchaseOnDay(std::string(kSettingsBufferSize, 'p').c_str(), 3);
    EXPECT_FALSE(settings.SaveBinary(kStateFileName));
    EXPECT_EQ(ReadFile(Doc(kStateFileName)), old);
    EXPECT_FALSE(Exists(std::string(kStateFileName) + ".tmp"));
}

TEST_F(StateTest, SavedFileLayout) {
    // Version first, integrity last, CRC in 8 bytes with a zero upper half.
    CSettings settings;
    ASSERT_TRUE(settings.SaveBinary(kStateFileName));
    const auto bytes = ReadFile(Doc(kStateFileName));
    // 28 bytes are the CRC field of 8, the version record of 8 and the integrity record of 12.
    // Anything longer keeps the iterator arithmetic below in range and the checked parts apart.
    ASSERT_GT(bytes.size(), 28u);
    // The sum starts behind the CRC field. Holding it in 64 bits lets the loop shift by up to 56,
    // which gives zeros for bytes 4 to 7.
    const unsigned long long crc = crc32(0L, bytes.data() + 8, static_cast<uInt>(bytes.size() - 8));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(bytes[i], static_cast<unsigned char>(crc >> (8 * i))) << "CRC byte " << i;
    const std::vector<unsigned char> head(bytes.begin() + 8, bytes.begin() + 16);
    EXPECT_EQ(head, (std::vector<unsigned char>{0, 0, 0, 0, 36, 0, 0, 0}));
    std::vector<unsigned char> tail(bytes.end() - 12, bytes.end());
    std::vector<unsigned char> want;
    statetest::PutLE(want, 38, 4);
    statetest::PutLE(want, GetStateIntegrityValue(), 8);
    EXPECT_EQ(tail, want);
}

TEST_F(StateTest, FlagsFile) {
    struct Case {
        const char* what;
        std::vector<int> words;
        bool keychainOff, analyticsOff;
    };
    // The words are tag and value pairs, except that tag 7 stands alone. In {7, 1, 1} the pair 1,
    // 1 therefore turns the keychain off; if 7 took a value, the last 1 would be a tag with
    // nothing behind it. In the second row the value 5 shows that anything but 0 sets a flag.
    const Case cases[] = {
        {"tag 7 takes no value", {7, 1, 1}, true, false},
        {"both flags", {0, 1, 1, 1, 2, 5}, true, true},
        {"flags cleared", {1, 0, 2, 0}, false, false},
    };
    for (const Case& c : cases) {
        // Both flags start opposite to the keychain result, so that flag has to be changed by the
        // load. In the first row analytics starts false and must stay so, as the file does not
        // mention it.
        MobLib::g_bDisableKeychain = MobLib::g_bDisableAnalytics = !c.keychainOff;
        std::vector<unsigned char> bytes;
        for (int w : c.words) statetest::PutLE(bytes, static_cast<unsigned int>(w), 4);
        WriteFile(Doc(kMobDataFileName), bytes);
        EXPECT_TRUE(MobLoadGlobalData(kMobDataFileName)) << c.what;
        EXPECT_EQ(MobLib::g_bDisableKeychain, c.keychainOff) << c.what;
        EXPECT_EQ(MobLib::g_bDisableAnalytics, c.analyticsOff) << c.what;
    }

    MobLib::g_bDisableKeychain = true;
    MobLib::g_bDisableAnalytics = false;
    EXPECT_FALSE(MobSaveGlobalData(kMobDataFileName));  // answers false even when written
    std::vector<unsigned char> want;
    for (int w : {0, 1, 1, 1, 2, 0}) statetest::PutLE(want, static_cast<unsigned int>(w), 4);
    // Since the return value says nothing about success, the bytes are compared: tag 0 with 1,
    // then the keychain flag under tag 1 and the analytics flag under tag 2.
    EXPECT_EQ(ReadFile(Doc(kMobDataFileName)), want);
    EXPECT_FALSE(Exists(std::string(kMobDataFileName) + ".tmp"));
}

// A flags file that is missing, empty, or ends inside a tag or a value (a
// write that never finished) changes no flag, even those read before the end.
TEST_F(StateTest, UnfinishedFlagsFileCountsAsMissing) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> valueCut, tagCut;
    // Both cut files begin with the complete pair 1, 0, which would clear the keychain flag. As
    // the flags start true and must stay true, the loader may apply values only after it has
    // reached a proper end.
    for (int w : {1, 0, 2}) statetest::PutLE(valueCut, static_cast<unsigned int>(w), 4);
    for (int w : {1, 0, 2, 0}) statetest::PutLE(tagCut, static_cast<unsigned int>(w), 4);
    tagCut.insert(tagCut.end(), {7, 0});
    const Case cases[] = {{"empty", {}}, {"value cut short", valueCut}, {"tag cut short", tagCut}};
    for (const Case& c : cases) {
        WriteFile(Doc(kMobDataFileName), c.bytes);
        MobLib::g_bDisableKeychain = MobLib::g_bDisableAnalytics = true;
        // The answer is true even for a file that is not used, so a caller cannot tell from it
        // whether any flag was read.
        EXPECT_TRUE(MobLoadGlobalData(kMobDataFileName)) << c.what;
        EXPECT_TRUE(MobLib::g_bDisableKeychain) << c.what;
        EXPECT_TRUE(MobLib::g_bDisableAnalytics) << c.what;
    }
    std::filesystem::remove(Doc(kMobDataFileName));
    EXPECT_TRUE(MobLoadGlobalData(kMobDataFileName));
    EXPECT_TRUE(MobLib::g_bDisableKeychain);
}

TEST_F(StateTest, KeychainMirrorChangesNothing) {
    MoneyRestoreBalance(5000);
    g_nNumWandsOwned = 2;
    g_nExperience = 123;
    CSettings::SaveDataToKeychain();
    CSettings::LoadDataFromKeychain();
    CSettings::ClearKeychain();
    EXPECT_EQ(MoneyBalance(), 5000u);
    EXPECT_EQ(g_nNumWandsOwned, 2);
    EXPECT_EQ(g_nExperience, 123u);
}

// The temporary file of a save is always a new file: a link planted under its name is removed, never
// written through, and a temporary file left by a save that never finished is replaced.
TEST_F(StateTest, TheTemporaryFileIsNeverOpenedThroughALinkOrReused) {
    const std::string temp = Doc(std::string(kStateFileName) + ".tmp");
    const std::string outside = m_dir + "/outside.txt";
    // The contents of this file are the witness: had the save written through the link, they would
    // hold state bytes instead of these four letters.
    WriteFile(outside, {'k', 'e', 'e', 'p'});
    struct Case {
        const char* what;
        bool link;
    };
    for (const Case& c : {Case{"a planted link", true}, Case{"a left-over file", false}}) {
        if (c.link)
            std::filesystem::create_symlink(outside, temp);
        else
            WriteFile(temp, {9, 9, 9});
        // Each case has its own balance, so the second cannot pass by loading the state file that
        // the first one left behind.
        MoneyRestoreBalance(c.link ? 515151 : 616161);
        CSettings settings;
        ASSERT_TRUE(settings.SaveBinary(kStateFileName)) << c.what;
        EXPECT_EQ(ReadFile(outside), (std::vector<unsigned char>{'k', 'e', 'e', 'p'})) << c.what;
        // If the planted link had been kept and renamed into place, the state file would itself be
        // a link now.
        EXPECT_FALSE(std::filesystem::is_symlink(Doc(kStateFileName))) << c.what;
        // symlink_status looks at the name itself and does not follow it, so a link left behind
        // would be noticed even if its target were gone.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp))) << c.what;
        MoneyRestoreBalance(0);
        ASSERT_TRUE(settings.LoadBinary(kStateFileName)) << c.what;
        EXPECT_EQ(MoneyBalance(), c.link ? 515151u : 616161u) << c.what;
    }
}

}  // namespace
