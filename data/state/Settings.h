// The player's state file "ud.dat", its backup, the keychain mirror and the
// library flags file "ls_mobdata.dat".
//
// A state file is an 8-byte CRC-32 of the rest followed by records: a 4-byte
// tag and a value whose layout the tag fixes (no length field). Files written
// on 32-bit devices have a 4-byte CRC and 4-byte "long" fields; they are read,
// never written. Every save writes a new file beside the old one, flushes it
// to disk and renames it over, so the old file stays whole until the new one is.
#pragma once

#include "data/state/Globals.h"

struct sStateRecord;

// Record tags of the state file.
enum eDataTag : int {
    DATA_TAG_VERSION = 0,
    DATA_TAG_VOLUME_SFX = 1,
    DATA_TAG_MUTE = 2,
    DATA_TAG_CREDITS_AVAILABLE = 3,
    DATA_TAG_CREDITS_PER_LINE = 4,
    DATA_TAG_NUM_LINES = 5,
    DATA_TAG_DENOM_INDEX = 6,
    DATA_TAG_BONUS_CREDITS = 7,
    DATA_TAG_BONUS_CREDIT_TIME = 8,
    DATA_TAG_EXPERIENCE = 9,
    DATA_TAG_ACTIVE_BOOSTER_TYPE = 10,
    DATA_TAG_ACTIVE_WAND_SPINS_LEFT = 11,
    DATA_TAG_NUM_WANDS_OWNED = 12,
    DATA_TAG_TAP_TO_SPIN = 13,
    DATA_TAG_RATE_POPUP_TIME = 14,
    DATA_TAG_SHARE_POPUP_TIME = 15,
    DATA_TAG_STORE_POPUP_TIME = 16,
    DATA_TAG_CHECK_FOR_UPDATE_TIME = 17,
    DATA_TAG_HELP_POPUP_0 = 18,
    DATA_TAG_HELP_POPUP_2 = 19,
    DATA_TAG_HELP_POPUP_3 = 20,
    DATA_TAG_HELP_POPUP_4 = 21,
    DATA_TAG_DATA_BUILD_NUM = 22,
    DATA_TAG_STATS_SPINS = 23,
    DATA_TAG_STATS_FREE_SPINS_WON = 24,
    DATA_TAG_STATS_BONUS_ROUNDS = 25,
    DATA_TAG_STATS_BIGGEST_WIN = 26,
    DATA_TAG_STATS_TOTAL_WON = 27,
    DATA_TAG_LAST_NEWS_NUM = 28,
    DATA_TAG_REACHED_MAX_LEVEL = 29,
    DATA_TAG_ALLOW_NOTIFICATIONS = 30,
    DATA_TAG_MADE_PURCHASE = 31,
    DATA_TAG_DAILY_SPIN_TIME = 32,
    DATA_TAG_DAILY_SPIN_COUNT = 33,
    DATA_TAG_DAY_INTERSTITIAL_SHOWN = 35,
    DATA_TAG_NUM_INTERSTITIAL_SHOWN_TODAY = 36,
    DATA_TAG_MAX_INTERSTITIAL_SHOWN_TODAY = 37,
    DATA_TAG_INTEGRITY = 38,
    DATA_TAG_ACHIEVEMENT = 39,
    DATA_TAG_LOYALTY_COIN_BONUS_VERSION = 40,
    DATA_TAG_LOYALTY_COIN_BONUS = 41,
    DATA_TAG_ENABLE_DOUBLE_UP = 42,
    DATA_TAG_TIMED_SALE_DURATION = 43,
    DATA_TAG_TIMED_SALE_TIMER = 44,
    DATA_TAG_TIMED_SALE_DAY = 45,
    DATA_TAG_SELF_PROMO_POPUP_TIME = 46,
    DATA_TAG_NO_WIN_COUNT = 47,
    DATA_TAG_BIG_WIN_COUNT = 48,
    DATA_TAG_BIG_WINS = 49,
    DATA_TAG_DAILY_BONUS_DAY = 50,
    DATA_TAG_SUPPORT_GUID = 51,
    DATA_TAG_FREE_COIN_DAY = 52,
    DATA_TAG_FREE_COIN_COUNT = 53,
    DATA_TAG_CURRENT_DAY = 54,
    DATA_TAG_NEW_USER_DAY_COUNT = 55,
    DATA_TAG_LAST_PURCHASE_DAY_COUNT = 56,
    DATA_TAG_LAST_CONSECUTIVE_DAY = 57,
    DATA_TAG_NUM_CONSECUTIVE_DAYS = 58,
    DATA_TAG_PURCHASE_LOG = 59,
    DATA_TAG_INCENTIVIZED_AD_REWARD_TOTAL = 60,
    DATA_TAG_LAST_REWARD_TIME = 61,
    DATA_TAG_OFFERWALL_REWARD_EARNED = 62,
    DATA_TAG_OFFERWALL_REWARD_TOTAL = 63,
    DATA_TAG_ENABLE_FEATURES = 64,
    DATA_TAG_GIVE_FIRST_5_OF_A_KIND = 65,
    DATA_TAG_FREE_PLAY_TIME_START = 66,
    DATA_TAG_FREE_PLAY_TIME_REMAINING = 67,
    DATA_TAG_LEVEL_XP_SWITCH = 68,
    DATA_TAG_LAST_DAILY_SPIN_TIME = 69,
};

constexpr int kStateFileVersion = 36;
constexpr unsigned int kSettingsBufferSize = 8192;

// File names in the document directory.
extern const char* const kStateFileName;  // "ud.dat"
extern const char* const kBackupPrefix;   // "backup_"
extern const char* const
    kErrorFileName;  // "ls_error.dat"; files that fail to load are kept as ls_error_N.dat
extern const char* const kMobDataFileName;  // "ls_mobdata.dat"

// The integrity value that closes every state file (setting "state.integrity",
// an unsigned 64-bit number; a 32-bit device's file holds its low 32 bits).
unsigned long long GetStateIntegrityValue();

// One record as the loader applied it, for inspection tools.
struct sStateRecordRead {
    int tag;
    int index;           // bet index (48, 49), achievement (39) or purchase entry (59); -1 otherwise
    bool applied;        // false when the file version makes the loader ignore the value
    long long rawValue;  // the value as stored (integers only)
};
using StateRecordObserver = void (*)(const sStateRecordRead& record, void* context);

class CSettings {
public:
    CSettings();
    virtual ~CSettings();

    // Empties the shared buffer: capacity 8192, length 0.
    void InitDataBuffer();
    // Appends bytes; false, appending nothing, when they do not fit.
    bool AppendData(const void* data, unsigned int size);
    // Appends the tag (4 bytes) and the value.
    bool AppendTagData(eDataTag tag, const void* data, unsigned int size);

    // The state file `name` in the document directory.
    bool SaveBinary(const char* name);
    bool LoadBinary(const char* name);
    // Copies `name` to "backup_" + name; false when `name` does not exist.
    bool SaveBackup(const char* name);
    // Loads the backup of `name` and restores `name` from it; false when there is no backup or it
    // does not load.
    bool LoadBackup(const char* name);

    // The same on a full path. The observer, when given, sees each record
    // after its reading rule was applied. With evenWithBadChecksum (for
    // inspection tools) the records of a file whose checksum does not match
    // are read all the same, and the load still fails with
    // "ErrorLoadBinary_CRC_Invalid" (or the first invalid record).
    bool SaveBinaryToPath(const char* path);
    bool LoadBinaryFromPath(const char* path, StateRecordObserver observer = nullptr, void* context = nullptr,
                            bool evenWithBadChecksum = false);

    // The keychain mirror of the balance, boosters and level (does nothing on this platform).
    static void LoadDataFromKeychain();
    static void SaveDataToKeychain();
    static void ClearKeychain();

    // The event name of the last failed save or load ("" after a success),
    // such as "ErrorLoadBinary_CRC_Invalid".
    static const char* GetLastFailure();
    // The system's error number at that failure (0 when there was none).
    static int GetLastFailureErrno();

    unsigned int m_nCapacity = 0;  // 8192 after InitDataBuffer; the file size during a load
    unsigned int m_nLength = 0;    // bytes used so far

    static unsigned char s_pDataBuffer[kSettingsBufferSize];

private:
    bool AppendRecords();
    bool AppendRecord(const sStateRecord& record);
    bool ReadRecords(StateRecordObserver observer, void* context);
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

// Reads the library flags file (document directory) and answers true. A file
// that is missing, empty or cut short inside a tag or a value (a write that
// never finished) changes no flag.
bool MobLoadGlobalData(const char* name);
// Writes it durably (a new file renamed over the old one); always answers false.
bool MobSaveGlobalData(const char* name);

// Name and value text of a record that was just read, as the globals hold it
// now, for inspection tools: "g_nCreditsAvailable" "100000",
// "g_nBigWinCount[3]" "7", "g_sPurchaseLogInfo[0]" "<id> <count> <day>";
// a value the file's version makes the game skip reads "<raw> (ignored)".
// False for an unknown tag or index.
bool DescribeStateRecord(const sStateRecordRead& record, char* name, int nameSize, char* value,
                         int valueSize);
