// The user configuration as a stored file: damaged files are set aside, a
// folder that cannot hold it is reported, killed saves leave no litter.
#include "ShellFixture.h"

#include "engine/core/MemoryIniFile.h"
#include "engine/core/SaveBlock.h"
#include "platform/System.h"

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Turns each character into two bytes, the character and then a zero, which gives UTF-16 code
// units in little-endian order with no leading signature; the zero bytes are what the reader
// reports as control characters.
std::string utf16NoSignature(const std::string& ascii)
{
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// Makes n bytes from a fixed-seed linear congruential sequence, keeping bits 16 to 23 of each
// state, so every run gets the same bytes and a failure can be repeated.
std::string randomBytes(size_t n)
{
    std::string out;
    uint32_t x = 12345;
    for (size_t i = 0; i < n; ++i) {
        x = x * 214013u + 2531011u;
        out += static_cast<char>(x >> 16);
    }
    return out;
}

// Files of the folder whose names contain `part`.
std::vector<std::string> filesWith(const fs::path& folder, const std::string& part)
{
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(part) != std::string::npos)
            out.push_back(entry.path().filename().string());
    return out;
}

} // namespace

struct UserConfigurationTest : ShellFixture {
    fs::path folder() const { return fs::path(wideToUtf8(getUserDataPath())); }
    fs::path cfgPath() const { return fs::path(wideToUtf8(getUserConfigPath())); }

    // Stand-ins for the high-score and profile files: nothing here may touch them.
    void writeOtherStoredFiles()
    {
        writeFileBytes(folder() / "PV7Emberfeast.hst", "high scores");
        writeFileBytes(folder() / "PV7Emberfeast.pro", "profiles");
    }
    void expectOtherStoredFilesUntouched()
    {
        EXPECT_EQ(readFileBytes(folder() / "PV7Emberfeast.hst"), "high scores");
        EXPECT_EQ(readFileBytes(folder() / "PV7Emberfeast.pro"), "profiles");
    }
    // One engine start and shutdown, with the pointer cleared so that TearDown does not delete the
    // engine a second time.
    void startAndStop()
    {
        build();
        delete engine;
        engine = nullptr;
    }
    // The file the engine wrote is one its writer makes, with the defaults.
    void expectCleanConfiguration()
    {
        const std::string bytes = readFileBytes(cfgPath());
        // Checked first so that the substr below has three bytes to read; those bytes are the
        // signature the writer puts at the head of the file.
        ASSERT_GE(bytes.size(), 3u);
        EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
        MemoryIniFile cfg(getUserConfigPath());
        // An empty damage text means the reader found nothing wrong, and debugLevel reading 0
        // shows that defaults were written rather than the damaged file's 7.
        EXPECT_EQ(cfg.getDamage(), L"");
        EXPECT_EQ(cfg.getString(L"Ovx", L"debugLevel"), L"0");
    }
};

TEST_F(UserConfigurationTest, DamagedFilesAreSetAsideAndTheNextStartWritesACleanOne)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* damage;
    };
    // The NUL case passes its length, 22, because the text would otherwise end at the NUL: [Ovx]
    // and CRLF make 7, debug 12, the NUL 13, Level=7 20, and the last CRLF 22.
    const Case cases[] = {
        {"UTF-16 without its signature", utf16NoSignature("[Ovx]\r\ndebugLevel=7\r\n"), "it holds control characters"},
        {"random bytes", randomBytes(300), "it is not UTF-8 text"},
        {"cut off inside a line", "\xEF\xBB\xBF[Ovx]\r\ndebugLevel=7\r\nmaxFrameDur", "its last line is cut off"},
        {"cut off inside a character", "\xEF\xBB\xBF[Ovx]\r\nname=\xC3", "it is not UTF-8 text"},
        {"a key holding NUL", std::string("[Ovx]\r\ndebug\0Level=7\r\n", 22), "it holds control characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so the set-aside name is the plain .unreadable
        // one and no file or log from an earlier case is seen.
        fs::remove_all(folder());
        writeOtherStoredFiles();
        writeUser(c.bytes);
        startAndStop();

        const std::string line = "'" + cfgPath().string() + "' is damaged (" + c.damage + "); kept as '" +
                                 cfgPath().string() + ".unreadable'.";
        EXPECT_TRUE(has(log(), line)) << log();
        // The set-aside file holds the damaged bytes unchanged, including NULs and cut-off bytes.
        EXPECT_EQ(readFileBytes(cfgPath().string() + ".unreadable"), c.bytes);
        expectCleanConfiguration();

        // The next start reads what the last one wrote.
        startAndStop();
        // Passes only if the log read after the second start carries no damage report, so a clean
        // file is read back without complaint.
        EXPECT_FALSE(has(log(), "is damaged")) << log();
        expectCleanConfiguration();
        expectOtherStoredFilesUntouched();
    }
}

TEST_F(UserConfigurationTest, AnOlderSetAsideFileIsKept)
{
    // An earlier set-aside file already holds the plain name, so the new one must go to
    // .unreadable1 while the older bytes stay.
    writeFileBytes(cfgPath().string() + ".unreadable", "older");
    writeUser("[Ovx]\r\ndebugLevel=7\r\nmaxFrameDur");
    startAndStop();
    EXPECT_EQ(readFileBytes(cfgPath().string() + ".unreadable"), "older");
    EXPECT_EQ(readFileBytes(cfgPath().string() + ".unreadable1"), "[Ovx]\r\ndebugLevel=7\r\nmaxFrameDur");
}

TEST_F(UserConfigurationTest, AFileThatCannotBeReadIsSetAside)
{
    writeUser("[Ovx]\r\ndebugLevel=7\r\n");
    // With no permission bits the file exists but cannot be opened; a superuser can still read it,
    // which is why the skip below exists.
    fs::permissions(cfgPath(), fs::perms::none);
    if (platform::fileReadable(cfgPath().string()))
        GTEST_SKIP() << "permissions do not keep this user out";
    startAndStop();
    EXPECT_TRUE(has(log(), "is damaged (it cannot be read); kept as")) << log();
    // The set-aside file is given owner read access before it is read back, since it may still
    // carry the no-permission mode it was set aside with.
    fs::permissions(cfgPath().string() + ".unreadable", fs::perms::owner_read);
    EXPECT_EQ(readFileBytes(cfgPath().string() + ".unreadable"), "[Ovx]\r\ndebugLevel=7\r\n");
    expectCleanConfiguration();
}

TEST_F(UserConfigurationTest, AFolderInPlaceOfTheFileIsReportedOnceAndLeftAlone)
{
    writeOtherStoredFiles();
    fs::create_directory(cfgPath());
    Ovx& e = build();
    const std::wstring problem = L"'" + getUserConfigPath() + L"' is not a file.";
    EXPECT_EQ(e.configurationProblem, problem);
    EXPECT_EQ(e.debugLevel, 0);
    // An explicit save and then the engine's deletion: across both, the report must appear exactly
    // once and no save may be tried.
    e.saveConfiguration();
    delete engine;
    engine = nullptr;

    EXPECT_TRUE(fs::is_directory(cfgPath()));
    const std::string text = log();
    const std::string line = "Settings cannot be saved: " + wideToUtf8(problem);
    const size_t first = text.find(line);
    EXPECT_NE(first, std::string::npos) << text;
    // Searching again from one past the first match finds a second copy only if the line was
    // logged twice.
    EXPECT_EQ(text.find(line, first + 1), std::string::npos) << "logged once";
    EXPECT_FALSE(has(text, "could not be saved")) << "no save was tried";
    expectOtherStoredFilesUntouched();
}

TEST_F(UserConfigurationTest, AUserDataFolderThatIsAFileIsReported)
{
    const std::wstring data = getUserDataPath();
    // The user data path ends in a separator; dropping the last character gives a name that a
    // plain file can take.
    fs::path path = wideToUtf8(data.substr(0, data.size() - 1));
    fs::remove_all(path);
    writeFileBytes(path, "not a folder");
    Ovx& e = build();
    EXPECT_EQ(e.configurationProblem, L"The user data folder '" + data + L"' is not a folder.");
    delete engine;
    engine = nullptr;
    // The file standing in the folder's place keeps its bytes, so the engine neither replaced it
    // nor wrote into it.
    EXPECT_EQ(readFileBytes(path), "not a folder");
}

// Run as a user who may read but not write the user data folder (a test run
// as the superuser drops to an ordinary user in the child process, where
// permissions hold): the problem is the notice's, nothing is written, and
// the game runs without a log, writing nothing to standard error.
TEST_F(UserConfigurationTest, AUserDataFolderThatCannotBeWrittenIsReportedAndTheGameRunsWithoutALog)
{
    // A first engine creates the user data folder and its files while the folder can still be
    // written.
    build();
    delete engine;
    engine = nullptr;
    writeUser("[Ovx]\r\ndebugLevel=0\r\n");
    const std::string before = readFileBytes(cfgPath());
    // The log is removed so that its absence afterwards shows the child logged nothing.
    fs::remove(folder() / "PV7Emberfeast.log");
    tmp.makeReadOnly(folder());
    const std::wstring data = getUserDataPath();
    // EXPECT_EXIT runs the block in a child process and requires exit code 0 and an empty standard
    // error (the ^$ pattern); exit 2 marks a child that could not drop to an ordinary user, and
    // exit 1 an engine that did not report the folder as unwritable.
    EXPECT_EXIT(
        {
            if (!becomeOrdinaryUser())
                _exit(2);
            // The static configuration is in place: nothing here writes.
            services = new FakeServices(&calls);
            engine = new Ovx(nullptr, services);
            Ovx& e = *engine;
            const bool bReported = e.configurationProblem == L"The user data folder '" + data + L"' cannot be written.";
            e.saveConfiguration();
            delete engine;
            engine = nullptr;
            _exit(bReported ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
    // Writability is restored so that the temporary folder can be cleaned up afterwards.
    tmp.makeWritable(folder());
    EXPECT_EQ(readFileBytes(cfgPath()), before) << "nothing was written";
    EXPECT_FALSE(fs::exists(folder() / "PV7Emberfeast.log"));
}

TEST_F(UserConfigurationTest, ControlCharactersAreNeverWrittenBack)
{
    Ovx& e = build();
    // A value with CR LF, a key with a NUL (hence the explicit length 3), a section ending in
    // control character 0x1F, and a value with a tab: the first three must be left out of the
    // saved file, and the tab must be kept.
    e.pConfiguration->setString(L"Ovx", L"name", L"two\r\nlines");
    e.pConfiguration->setString(L"Ovx", std::wstring(L"a\0b", 3), L"1");
    e.pConfiguration->setString(std::wstring(L"S\x1F", 2), L"key", L"1");
    e.pConfiguration->setString(L"Ovx", L"tabbed", L"a\tb");
    // The file is read back only once the engine is gone; finding the tabbed key shows that the
    // settings made above were written.
    delete engine;
    engine = nullptr;
    MemoryIniFile cfg(getUserConfigPath());
    EXPECT_EQ(cfg.getDamage(), L"");
    EXPECT_FALSE(cfg.exists(L"Ovx", L"name"));
    EXPECT_EQ(cfg.getString(L"Ovx", L"tabbed"), L"a\tb");
    // Only the Ovx section remains, so the section with the control character was dropped.
    EXPECT_EQ(cfg.getSections().size(), 1u);
    EXPECT_TRUE(has(log(), "Left 4 sections and keys holding control characters out of"));
}

// A save killed between writing its temporary file and renaming it: the
// child process ends in the rename hook, as a kill there would end it.
TEST_F(UserConfigurationTest, TheNextStartRemovesWhatAKilledSaveLeft)
{
    struct Writer {
        const char* name;
        std::function<void()> save;
    };
    // The data path without its trailing separator, which is the folder form passed to
    // saveCompressedFile below.
    const std::wstring folderPath = getUserDataPath();
    const Writer writers[] = {
        {"configuration", [] { (void)MemoryIniFile(getUserConfigPath()).save(); }},
        {"save block", [&] {
             const char record[4] = {1, 2, 3, 4};
             (void)saveCompressedFile(folderPath.substr(0, folderPath.size() - 1), L"PV7Emberfeast.hst", L"4.17at",
                                      record, sizeof record);
         }},
    };
    writeOtherStoredFiles();
    for (const Writer& w : writers) {
        // Each save runs in a forked child, so that ending it in the rename hook does not end the
        // test.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The hook ends the child with exit code 0 just before the rename, leaving the
            // temporary file behind as a kill would.
            platform::setBeforeRenameHook([](const std::string&) { _exit(0); });
            w.save();
            _exit(1); // the hook never ran
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Exit code 0 shows that the hook ran and a temporary file was left; 1 would mean the save
        // never reached a rename.
        ASSERT_EQ(WEXITSTATUS(status), 0) << w.name;
    }
    // Two leftovers, one from each writer.
    ASSERT_EQ(filesWith(folder(), ".tmp").size(), 2u);

    // A temporary file of a process that still runs is another copy's save
    // in progress, and stays.
    const std::string live = "PV7Emberfeast.pro.tmp" + std::to_string(getppid());
    writeFileBytes(folder() / live, "in progress");
    startAndStop();
    // Only the live file remains, so both dead leftovers were removed.
    EXPECT_EQ(filesWith(folder(), ".tmp"), std::vector<std::string>{live});
    // The removal is logged, naming the configuration's temporary file.
    EXPECT_TRUE(has(log(), ".cfg.tmp")) << log();
    EXPECT_TRUE(has(log(), "left by a save that did not finish.")) << log();
    expectOtherStoredFilesUntouched();
}
