// The --script command reader: the words of each line and the commands' arguments, read by the
// runner's check, which drives nothing (the game is not started).
//
// Promises checked: words are not empty, hold no blank and do not start a comment; a script is
// accepted without a message, or refused with one "script:LINE: ..." message naming one of its
// lines.
#include <sstream>
#include <string>

#include "FuzzTestSupport.h"
#include "main/ScriptRunner.h"
#include "platform/driver/Driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static drv::Driver driver;  // never started
    const std::string script = fuzz::Text(data, size);

    std::istringstream lines(script);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        for (const std::string& word : MobScriptWords(line)) {
            FUZZ_CHECK(!word.empty(), "a word is not empty");
            FUZZ_CHECK(word.find_first_of(" \t\r\n") == std::string::npos, "a word holds no blank");
            FUZZ_CHECK(word[0] != '#', "a word does not start a comment");
        }
    }

    std::istringstream in(script);
    std::ostringstream out, err;
    CScriptRunner runner(driver, out, err);
    const int status = runner.Check(in);
    FUZZ_CHECK(out.str().empty(), "a check writes no output");
    if (status == 0) {
        FUZZ_CHECK(err.str().empty(), "an accepted script has no message");
        return 0;
    }
    FUZZ_CHECK(status == 1, "a refused script answers 1");
    const std::string message = err.str();
    FUZZ_CHECK(message.rfind("script:", 0) == 0, "a refusal starts with script:");
    const int number = std::atoi(message.c_str() + 7);
    FUZZ_CHECK(number >= 1 && number <= count, "a refusal names one of the script's lines");
    FUZZ_CHECK(message.find('\n') == message.size() - 1, "a refusal is one line");
    return 0;
}
