/*
 * Tests how configured path codes resolve to folders, how the configuration folder is chosen, the
 * module path helpers, the small file system routines, and how IniFile reads and writes.
 * ConfigPathsTest gives each test its own temporary program folder, with APPDATA and USERDOMAIN
 * unset. configure() writes keys into that folder's INI file, and the table-driven suites then
 * call the routine under test with each row's code or setup. Strings in the tables may contain
 * "{tmp}", which withTmp() expands to the temporary directory before anything is written or
 * compared, so expected paths can name real folders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/ConfigPaths.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/ini/IniFile.h"
#include "support/EnvVar.h"
#include "support/TestDb.h"

namespace fs = std::filesystem;

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

// Writes in binary mode so CRLF line ends, a BOM and WIN1252 bytes reach disk unchanged. Any
// existing file is truncated. The temporary stream is closed at the end of the statement, so the
// file is complete before the next read.
void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

using testsupport::EnvVar;

// A program folder of the test's own ("<tmp>/prog/prev") with no APPDATA or USERDOMAIN around it.
class ConfigPathsTest : public ::testing::Test {
protected:
    // Creates the folder before pointing the module path at "prev" inside it, so ProgramFolder()
    // resolves to "<tmp>/prog/". The "prev" file itself is never created.
    void SetUp() override
    {
        fs::create_directories(programFolder());
        SetModulePaths(programFolder() + "prev");
    }
    // Drops the override so later tests see the real executable path again, as ModulePathValues
    // checks.
    void TearDown() override { ClearModulePaths(); }

    // Ends with a slash, so "{tmp}srv/" expands to "<dir>/srv/" with no separator to add.
    std::string tmp() const { return dir.path() + "/"; }
    std::string programFolder() const { return tmp() + "prog/"; }
    // Replaces every "{tmp}"; strings without it come back unchanged.
    std::string withTmp(const std::string& s) const { return text::replaceAll(s, "{tmp}", tmp()); }

    // Writes each pair into section QORV with placeholders expanded. Keys already in the file are
    // overwritten and the rest are kept, so a second call can change one key alone.
    void configure(const Keys& keys, const std::string& file = "QORV.INI")
    {
        IniFile ini(programFolder() + file);
        for (const auto& [key, value] : keys) ini.writeString("QORV", key, withTmp(value));
    }

    testdb::TempDir dir;
    // Unset for the whole test. A test that needs a value declares its own EnvVar inside its body.
    EnvVar appData{"APPDATA", std::nullopt};
    EnvVar userDomain{"USERDOMAIN", std::nullopt};
};

// ---- Path codes ----

enum class Outcome { Result, FolderError, ConvertError };

// One row of the code table; the outcome decides which of the remaining fields are used.
struct PathCase {
    std::string name;
    Keys keys;               // section QORV of the program folder's "QORV.INI"; none: no file
    std::string code;
    Outcome outcome;
    std::string expected;    // the result, or the error text of a FolderError
    std::string madeBefore;  // folder that exists before the call
    std::string madeAfter;   // folder that must exist after the call
};

PathCase gives(std::string name, Keys keys, std::string code, std::string result)
{
    return {std::move(name), std::move(keys), std::move(code), Outcome::Result, std::move(result), "", ""};
}

// The result, and the folder the call has made (after making `before`, when given).
PathCase makes(std::string name, Keys keys, std::string code, std::string result, std::string after,
               std::string before = "")
{
    // The parameter order is (after, before), but the struct stores before ahead of after, so the
    // two are swapped here on purpose.
    return {std::move(name), std::move(keys),   std::move(code), Outcome::Result,
            std::move(result), std::move(before), std::move(after)};
}

// The message goes into expected. No folder is checked afterwards, because madeAfter stays empty.
PathCase fails(std::string name, Keys keys, std::string code, std::string message, std::string before = "")
{
    return {std::move(name), std::move(keys), std::move(code), Outcome::FolderError, std::move(message),
            std::move(before), ""};
}

// Only the exception type is checked, so expected and both folder fields stay empty.
PathCase notANumber(std::string name, Keys keys, std::string code)
{
    return {std::move(name), std::move(keys), std::move(code), Outcome::ConvertError, "", "", ""};
}

// Has no SO_Servidor key, so results keep backslashes, e.g. code B gives "srv:C:\QORV_8\ARQ2019\".
const Keys kWindowsServer = {{"Servidor", "srv"}, {"Caminho_Base_Dados", R"(C:\QORV_8\)"}, {"Ano", "2019"}};
const Keys kLinuxServer = {{"Servidor", "srv"}, {"SO_Servidor", "LINUX"},
                           {"Caminho_Base_Dados", "/dados/QORV_8/arq/"}, {"Ano", "2019"}};

// Returns a copy of base with each pair of more replacing the value of an equally named key in
// place, or appended if absent. Order is kept, so the INI lines come out in the same order.
Keys with(Keys base, const Keys& more)
{
    for (const auto& [k, v] : more) {
        // The comparison is exact, so a key must be spelled as in base to be replaced rather than
        // appended.
        auto it = std::find_if(base.begin(), base.end(), [&k](const auto& kv) { return kv.first == k; });
        if (it != base.end())
            it->second = v;
        else
            base.emplace_back(k, v);
    }
    return base;
}

// Adds a share folder. In this table D codes resolve under the share, while B codes still give the
// server path.
const Keys kShare = with(kWindowsServer, {{"Diretorio_Servidor", "/mnt/qorv/"}});
// Puts the share inside the temporary directory, so codes that create folders make real ones that
// can be checked.
const Keys kShareTmp = with(kWindowsServer, {{"Diretorio_Servidor", "{tmp}srv/"}});
// Has no Servidor key, so results follow the local layout under Caminho_Base_Dados.
const Keys kLocalLinux = {{"SO_Servidor", "LINUX"}, {"Caminho_Base_Dados", "/dados/QORV_8/arq/"}, {"Ano", "2019"}};
const Keys kLocalWindows = {{"Caminho_Base_Dados", R"(C:\QORV_8\)"}, {"Ano", "2019"}};
const Keys kLocalTmp = {{"SO_Servidor", "LINUX"}, {"Caminho_Base_Dados", "{tmp}base/"}, {"Ano", "2019"}};
// The year holds a letter O, not a zero. B copies it as text ("ARQ2O19"), but codes that shift the
// year must throw EConvertError.
const Keys kBadYear = with(kShare, {{"Ano", "2O19"}});

// Year shifts trace from Ano 2019: DA3 gives 2019-3 = ARQ2016, DS2 gives 2019+2 = ARQ2021, and
// B4A99 gives 2019-4 = ARQ2015, since the digits after A are ignored. A makes row with a before
// folder expects only the last level to be created. Its matching fails row, without that folder,
// expects the error text. DE_FileInTheWay routes the share through the INI file, so no folder can
// be made there.
const std::vector<PathCase> kPathCases = {
    // A server configured.
    gives("Example_B", kWindowsServer, "B", R"(srv:C:\QORV_8\ARQ2019\)"),
    gives("Example_TB", kWindowsServer, "TB", R"(srv:C:\QORV_8\TABDEF\)"),
    gives("Linux_B", kLinuxServer, "B", "srv:/dados/QORV_8/arq/ARQ2019/"),
    gives("Linux_TB_TakesTheRootAndAddsSeparator", kLinuxServer, "TB", "srv:/dados/QORV_8/TABDEF/"),
    gives("LowerCaseLinux_B_KeepsBackslash", with(kLinuxServer, {{"SO_Servidor", "linux"}}), "B",
          R"(srv:/dados/QORV_8/arq/ARQ2019\)"),
    gives("LowerCaseLinux_TB", with(kLinuxServer, {{"SO_Servidor", "linux"}}), "TB", R"(srv:/dados/QORV_8\TABDEF\)"),
    gives("TB_RootWrittenAsQORV_8", with(kLinuxServer, {{"Caminho_Base_Dados", "/srv/Qorv_8/dados/"}}), "TB",
          "srv:/srv/QORV_8/TABDEF/"),
    gives("TB_WithoutQORV_8_IsItsOwnRoot", with(kWindowsServer, {{"Caminho_Base_Dados", R"(D:\BASES\)"}}), "TB",
          R"(srv:D:\BASES\TABDEF\)"),
    gives("TB_OwnServerAndFolder",
          with(kLinuxServer, {{"ServidorTABDEF", "tab"}, {"Caminho_Base_Dados_TABDEF", "/tabelas/"}}), "TB",
          "tab:/tabelas/TABDEF/"),
    gives("D", kShare, "D", "/mnt/qorv/ARQ2019/"),
    gives("DA_OneYearBack", kShare, "DA", "/mnt/qorv/ARQ2018/"),
    gives("DA3", kShare, "DA3", "/mnt/qorv/ARQ2016/"),
    gives("DS_OneYearOn", kShare, "DS", "/mnt/qorv/ARQ2020/"),
    gives("DS2", kShare, "DS2", "/mnt/qorv/ARQ2021/"),
    gives("CodeInLowerCase", kShare, "ds2", "/mnt/qorv/ARQ2021/"),
    gives("BA", kShare, "BA", R"(srv:C:\QORV_8\ARQ2018\)"),
    gives("BS5", kShare, "BS5", R"(srv:C:\QORV_8\ARQ2024\)"),
    gives("B2A", kShare, "B2A", R"(srv:C:\QORV_8\ARQ2017\)"),
    gives("B3A", kShare, "B3A", R"(srv:C:\QORV_8\ARQ2016\)"),
    gives("B4A_AnySuffix", kShare, "B4A99", R"(srv:C:\QORV_8\ARQ2015\)"),
    gives("BF_DatabaseFile",
          with(kShare, {{"ServidorFOTOS", "fot"}, {"Caminho_Base_Fotos", R"(F:\Fotos\Fotos.fdb)"}}), "BF",
          R"(fot:F:\Fotos\Fotos.fdb)"),
    gives("BF_Folder", with(kShare, {{"ServidorFOTOS", "fot"}, {"Caminho_Base_Fotos", R"(F:\Fotos\)"}}), "BF",
          R"(fot:F:\Fotos\FOTOS\QORVFOTOS.FDB)"),
    gives("BKF_Folder", with(kShare, {{"Caminho_Base_Fotos", R"(F:\Fotos\)"}}), "BKF",
          R"(F:\Fotos\FOTOS\QORVFOTOS.FDB)"),
    gives("DF_BlankFolderTakesDiretorio_Servidor", with(kShare, {{"Diretorio_Servidor_FOTOS", "  "}}), "DF",
          "/mnt/qorv/FOTOS/"),
    gives("BK", kShare, "BK", R"(C:\QORV_8\ARQ2019\)"),
    gives("BKA", kShare, "BKA", R"(C:\QORV_8\ARQ2018\)"),
    gives("BKT", kShare, "BKT", R"(C:\QORV_8\ARQ2019\TEMP\)"),
    gives("AP", kShare, "AP", "/mnt/qorv/"),
    gives("EXE_RootOfShare", with(kShare, {{"Diretorio_Servidor", "/mnt/qorv_8/share/"}}), "EXE", "/mnt/QORV_8/"),
    gives("UnknownCode", kShare, "XYZ", ""),
    makes("BKAD_AllLevels", kShareTmp, "BKAD", "{tmp}srv/ARQ2019/BCK/", "{tmp}srv/ARQ2019/BCK/"),
    makes("BKAB_MakesShareFolderReturnsServerPath", kShareTmp, "BKAB", R"(C:\QORV_8\ARQ2019/BCK/)",
          "{tmp}srv/ARQ2019/BCK/"),
    makes("DE_AllLevels", kShareTmp, "DE", "{tmp}srv/ARQ2019/EXPORTA/", "{tmp}srv/ARQ2019/EXPORTA/"),
    makes("DI_AllLevels", kShareTmp, "DI", "{tmp}srv/ARQ2019/IMPORTA/", "{tmp}srv/ARQ2019/IMPORTA/"),
    makes("TD_AllLevels", with(kShareTmp, {{"Diretorio_Servidor_TABDEF", "{tmp}tab/QORV_8/x/"}}), "TD",
          "{tmp}tab/QORV_8/TABDEF/", "{tmp}tab/QORV_8/TABDEF/"),
    makes("TPD_LastLevel", kShareTmp, "TPD", "{tmp}srv/ARQ2019/TEMP/", "{tmp}srv/ARQ2019/TEMP/",
          "{tmp}srv/ARQ2019/"),
    fails("TPD_LastLevelOnly", kShareTmp, "TPD", "Não é possível criar o diretório: {tmp}srv/ARQ2019/TEMP/"),
    makes("TPB_ReturnsServerPath", kShareTmp, "TPB", R"(C:\QORV_8\ARQ2019/TEMP/)", "{tmp}srv/ARQ2019/TEMP/",
          "{tmp}srv/ARQ2019/"),
    makes("RTM_LastLevel", kShareTmp, "RTM", "{tmp}srv/RTM/", "{tmp}srv/RTM/", "{tmp}srv/"),
    fails("RTM_LastLevelOnly", kShareTmp, "RTM", "Não é possível criar o diretório: {tmp}srv/RTM/"),
    fails("DE_FileInTheWay", with(kShareTmp, {{"Diretorio_Servidor", "{tmp}prog/QORV.INI/"}}), "DE",
          "Não é possível criar o diretório: {tmp}prog/QORV.INI/ARQ2019/EXPORTA/"),
    gives("B_YearNotANumberIsNotConverted", kBadYear, "B", R"(srv:C:\QORV_8\ARQ2O19\)"),
    notANumber("DA_YearNotANumber", kBadYear, "DA"),
    notANumber("BKA_YearNotANumber", kBadYear, "BKA"),
    notANumber("DA_SuffixNotANumber", kShare, "DAX"),

    // No server: the local layout.
    gives("Local_B", kLocalLinux, "B", "/dados/QORV_8/arq/ARQ2019/"),
    gives("Local_D", kLocalLinux, "D", "/dados/QORV_8/arq/ARQ2019/"),
    gives("Local_BK", kLocalLinux, "BK", "/dados/QORV_8/arq/ARQ2019/"),
    gives("Local_DA2", kLocalLinux, "DA2", "/dados/QORV_8/arq/ARQ2017/"),
    gives("Local_BA", kLocalLinux, "BA", "/dados/QORV_8/arq/ARQ2018/"),
    gives("Local_B3A", kLocalLinux, "B3A", "/dados/QORV_8/arq/ARQ2016/"),
    gives("Local_AP", kLocalLinux, "AP", "/dados/QORV_8/arq/"),
    gives("Local_EXE", kLocalLinux, "EXE", "/dados/QORV_8/"),
    gives("Local_TB", kLocalLinux, "TB", "/dados/QORV_8/TABDEF/"),
    gives("Local_TD", kLocalLinux, "TD", "/dados/QORV_8/TABDEF/"),
    gives("Local_DS_HasNoRowOfItsOwn", kLocalLinux, "DS", "/dados/QORV_8/TABDEF/"),
    gives("Local_Windows_B", kLocalWindows, "B", R"(C:\QORV_8\ARQ2019\)"),
    gives("Local_Windows_TB", kLocalWindows, "TB", R"(C:\QORV_8\TABDEF\)"),
    makes("Local_BKAB_AllLevels", kLocalTmp, "BKAB", "{tmp}base/ARQ2019/BCK/", "{tmp}base/ARQ2019/BCK/"),
    makes("Local_DI_AllLevels", kLocalTmp, "DI", "{tmp}base/ARQ2019/IMPORTA/", "{tmp}base/ARQ2019/IMPORTA/"),
    makes("Local_TPD_LastLevel", kLocalTmp, "TPD", "{tmp}base/ARQ2019/TEMP/", "{tmp}base/ARQ2019/TEMP/",
          "{tmp}base/ARQ2019/"),
    fails("Local_TPB_LastLevelOnly", kLocalTmp, "TPB", "Não é possível criar o diretório: {tmp}base/ARQ2019/TEMP/"),
    makes("Local_RTM_LastLevel", kLocalTmp, "RTM", "{tmp}base/RTM/", "{tmp}base/RTM/", "{tmp}base/"),
    notANumber("Local_DA_YearNotANumber", with(kLocalLinux, {{"Ano", "2019a"}}), "DA"),
    gives("NoConfigurationFile", {}, "B", R"(ARQ\)"),
};

// Found by argument-dependent lookup, so gtest prints only the case name in failure messages
// rather than every field.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class PathCodeTest : public ConfigPathsTest, public ::testing::WithParamInterface<PathCase> {};

// Each run writes its row's keys, makes the before folder if given, then checks the result, the
// error or the exception type. It also checks that the after folder exists whenever one is set.
TEST_P(PathCodeTest, Resolves)
{
    const PathCase& c = GetParam();
    configure(c.keys);
    if (!c.madeBefore.empty()) fs::create_directories(withTmp(c.madeBefore));

    switch (c.outcome) {
    case Outcome::Result:
        // The expected text is expanded too, so rows can name paths inside the temporary
        // directory.
        EXPECT_EQ(CAMINHO_ARQUIVO(c.code), withTmp(c.expected));
        break;
    case Outcome::FolderError:
        // Handlers are tried in order. Listing EConvertError first keeps a conversion failure from
        // being judged by the message comparison below.
        try {
            CAMINHO_ARQUIVO(c.code);
            // Reached only if the call returned normally.
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            ADD_FAILURE() << "conversion error: " << e.what();
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), withTmp(c.expected));
        }
        break;
    case Outcome::ConvertError:
        EXPECT_THROW(CAMINHO_ARQUIVO(c.code), EConvertError);
        break;
    }
    // Checked after the outcome, so a makes row fails when the result is right but the folder was
    // not created.
    if (!c.madeAfter.empty()) {
        EXPECT_TRUE(EXISTE_PASTA(withTmp(c.madeAfter))) << withTmp(c.madeAfter);
    }
}

// The generator uses each case name as the test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Codes, PathCodeTest, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) { return info.param.name; });

// ---- Configuration folder ----

struct FolderCase {
    std::string name;
    std::string programFile;                // under {tmp}
    std::string iniName;                    // the program folder's configuration file as named on disk
    std::string terminalServices;           // value of TERMINAL_SERVICES; empty: key absent
    std::optional<std::string> appData;     // {tmp} allowed
    std::optional<std::string> userDomain;
    // Passed as the second argument of PASTA_CONFIGURACAO.
    bool force = false;
    bool copyExists = false;                // a per-user copy exists before the call
    std::string expected;                   // {tmp} allowed
};

// In these rows the per-user folder is chosen only when TERMINAL_SERVICES is "S" after its blanks
// are trimmed; lowercase "s" is not enough. The program folder is the fallback when APPDATA is
// unset or blank, when the per-user folder cannot be created because APPDATA names the INI file,
// or when force is set over an existing copy. A USERDOMAIN of " prevts " inserts the folder above
// QORV_8 in the program path, with its blank turned into an underscore.
const std::vector<FolderCase> kFolderCases = {
    {"NoTerminalServices", "prog/prev", "QORV.INI", "", "{tmp}appdata", {}, false, false, "{tmp}prog/"},
    {"TerminalServicesValueIsExact", "prog/prev", "QORV.INI", "s", "{tmp}appdata", {}, false, false, "{tmp}prog/"},
    {"PerUserCopyUnderAppDataWithSlash", "prog/prev", "QORV.INI", " S ", "{tmp}appdata", {}, false, false,
     "{tmp}appdata/Zanderol/QORV_8/"},
    {"ProgramFileInLowerCaseIsCopied", "prog/prev", "qorv.ini", "S", "{tmp}appdata", {}, false, false,
     "{tmp}appdata/Zanderol/QORV_8/"},
    {"DomainAddsClientFolder", "Prefeitura Alta/QORV_8/prev", "QORV.INI", "S", "{tmp}appdata", " prevts ", false,
     false, "{tmp}appdata/Zanderol/Prefeitura_Alta/QORV_8/"},
    {"OtherDomainAddsNothing", "Prefeitura Alta/QORV_8/prev", "QORV.INI", "S", "{tmp}appdata", "OUTRO", false,
     false, "{tmp}appdata/Zanderol/QORV_8/"},
    {"ExistingCopyIsUsed", "prog/prev", "QORV.INI", "S", "{tmp}appdata", {}, false, true,
     "{tmp}appdata/Zanderol/QORV_8/"},
    {"ForceOverExistingCopyFallsBack", "prog/prev", "QORV.INI", "S", "{tmp}appdata", {}, true, true, "{tmp}prog/"},
    {"NoAppDataFallsBack", "prog/prev", "QORV.INI", "S", std::nullopt, {}, false, false, "{tmp}prog/"},
    {"BlankAppDataFallsBack", "prog/prev", "QORV.INI", "S", "  ", {}, false, false, "{tmp}prog/"},
    {"FolderCannotBeMadeFallsBack", "prog/prev", "QORV.INI", "S", "{tmp}prog/QORV.INI", {}, false, false,
     "{tmp}prog/"},
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class ConfigFolderTest : public ConfigPathsTest, public ::testing::WithParamInterface<FolderCase> {};

// Each case sets its own program file, replacing the one set in SetUp.
TEST_P(ConfigFolderTest, Locates)
{
    const FolderCase& c = GetParam();
    std::string programFile = tmp() + c.programFile;
    // Keeps everything up to and including the last slash, e.g. "<tmp>/prog/prev" gives
    // "<tmp>/prog/". This local hides the fixture's programFolder() helper, so later uses mean
    // this case's folder.
    std::string programFolder = programFile.substr(0, programFile.rfind('/') + 1);
    fs::create_directories(programFolder);
    SetModulePaths(programFile);
    // Ano=2019 marks the program file, so the final check can tell it apart from a preexisting
    // copy's 2000.
    IniFile(programFolder + c.iniName).writeString("QORV", "Ano", "2019");
    // Written only when non-empty, so an empty field means the key is absent.
    if (!c.terminalServices.empty())
        IniFile(programFolder + c.iniName).writeString("QORV", "TERMINAL_SERVICES", c.terminalServices);
    std::optional<std::string> appData;
    if (c.appData) appData = withTmp(*c.appData);
    // These locals override the fixture's unset variables until the end of the test body.
    EnvVar appDataVar("APPDATA", appData);
    EnvVar domainVar("USERDOMAIN", c.userDomain);
    // This is the per-user location expected for the cases without a client folder.
    std::string copy = withTmp("{tmp}appdata/Zanderol/QORV_8/QORV.INI");
    if (c.copyExists) {
        fs::create_directories(fs::path(copy).parent_path());
        writeBytes(copy, "[QORV]\nAno=2000\n");
    }

    // The name is passed in upper case, while some cases store the file in lower case.
    std::string folder = PASTA_CONFIGURACAO("QORV.INI", c.force);

    EXPECT_EQ(folder, withTmp(c.expected));
    // The folder holds the file under the name its callers use; an existing copy is left as it was.
    bool perUser = folder != programFolder;
    EXPECT_EQ(IniFile(folder + "qorv.ini").readString("QORV", "Ano", "none"),
              perUser && c.copyExists ? "2000" : "2019");
}

INSTANTIATE_TEST_SUITE_P(Folders, ConfigFolderTest, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return info.param.name; });

// The first call goes through the per-user copy. After the program file changes to 2020, B still
// gives ARQ2019, while the last check shows the program file itself did change. The ASSERT stops
// the test early, because without a first result the comparison would mean nothing.
TEST_F(ConfigPathsTest, PerUserCopyIsNeverRefreshed)
{
    configure({{"TERMINAL_SERVICES", "S"}, {"SO_Servidor", "LINUX"}, {"Caminho_Base_Dados", "/b/"}, {"Ano", "2019"}});
    EnvVar appDataVar("APPDATA", tmp() + "appdata");
    ASSERT_EQ(CAMINHO_ARQUIVO("B"), "/b/ARQ2019/");

    // Changes only Ano and keeps TERMINAL_SERVICES and the paths written above.
    configure({{"Ano", "2020"}});

    EXPECT_EQ(CAMINHO_ARQUIVO("B"), "/b/ARQ2019/");
    EXPECT_EQ(IniFile(programFolder() + "Qorv.ini").readString("QORV", "ano", ""), "2020");
}

TEST_F(ConfigPathsTest, ModulePathValues)
{
    // The base name drops the ".bin" extension and keeps the blank, and the folder keeps its
    // trailing slash.
    SetModulePaths("/opt/qorv/Prev Contas.bin");
    EXPECT_EQ(ProgramFile(), "/opt/qorv/Prev Contas.bin");
    EXPECT_EQ(ProgramFileName(), "Prev Contas.bin");
    EXPECT_EQ(ProgramFolder(), "/opt/qorv/");
    EXPECT_EQ(ProgramBaseName(), "Prev Contas");

    ClearModulePaths();
    // With no override, the helpers describe the running executable as given by /proc/self/exe.
    EXPECT_EQ(ProgramFolder() + ProgramFileName(), fs::read_symlink("/proc/self/exe").string());
}

TEST_F(ConfigPathsTest, FileSystemRoutines)
{
    // An empty string gets no separator; a slash is added only when missing.
    EXPECT_EQ(INCLUI_BARRA(""), "");
    EXPECT_EQ(INCLUI_BARRA("/a"), "/a/");
    EXPECT_EQ(INCLUI_BARRA("/a/"), "/a/");
    EXPECT_TRUE(text::endsWith(PASTA_TEMPORARIA(), "/"));
    EXPECT_TRUE(EXISTE_PASTA(PASTA_TEMPORARIA()));
    EXPECT_TRUE(EXISTE_PASTA(programFolder()));
    EXPECT_FALSE(EXISTE_PASTA(tmp() + "missing/"));
    configure({{"Ano", "2019"}});
    // A regular file is not a folder.
    EXPECT_FALSE(EXISTE_PASTA(programFolder() + "QORV.INI"));
    fs::create_directory_symlink(programFolder(), tmp() + "link");
    // A symbolic link to a folder counts as one, even when written without a trailing slash.
    EXPECT_TRUE(EXISTE_PASTA(tmp() + "link"));

    EnvVar set("APPDATA", "/x/y");
    EXPECT_EQ(LE_VARIAVEL_AMBIENTE("APPDATA"), "/x/y");
    EnvVar unset("APPDATA", std::nullopt);
    // An unset variable reads as an empty string.
    EXPECT_EQ(LE_VARIAVEL_AMBIENTE("APPDATA"), "");
}

// ---- INI files ----

class IniFileTest : public ::testing::Test {
protected:
    // Module paths and environment are left as they are, since these tests touch only the INI
    // files in their own temporary directory.
    std::string file(const std::string& name) const { return dir.file(name); }
    testdb::TempDir dir;
};

TEST_F(IniFileTest, ReadsAsTheProfileFunctionsDo)
{
    struct Case {
        const char* bytes;
        const char* section;
        const char* key;
        const char* expected;
    };
    // Worked cases: ""srv"" loses only its outer pair and gives "srv" with its quotes. A value in
    // mismatched quotes ("srv') or with a lone opening quote is kept whole. The default "default"
    // sets a missing key apart from an empty value. A first BOM, CRLF endings and WIN1252 bytes
    // all read as the same UTF-8 text.
    const Case cases[] = {
        // names without regard to case, blanks around names, keys and values dropped
        {"[qorv]\nANO=2019\n", "QORV", "Ano", "2019"},
        {"[ QORV ]\n  Servidor = srv \n", "QORV", "Servidor", "srv"},
        {"[QORV]\nano = 2018\n", "QORV", "ano", "2018"},
        {"[QORV]\nAno=\t2019\t\n", "QORV", "Ano", "2019"},
        {"[QORV]\nCaminho_Base_Dados = /dados/QORV_8/ \n", "QORV", "Caminho_Base_Dados", "/dados/QORV_8/"},
        // one pair of matching quotes around the value removed, what they hold kept
        {"[QORV]\nServidor=\"srv\"\n", "QORV", "Servidor", "srv"},
        {"[QORV]\nServidor = 'srv' \n", "QORV", "Servidor", "srv"},
        {"[QORV]\nServidor=\" srv \"\n", "QORV", "Servidor", " srv "},
        {"[QORV]\nServidor=\"\"srv\"\"\n", "QORV", "Servidor", "\"srv\""},
        {"[QORV]\nServidor=\"srv'\n", "QORV", "Servidor", "\"srv'"},
        {"[QORV]\nServidor=\"srv\n", "QORV", "Servidor", "\"srv"},
        {"[QORV]\nServidor=a \"b\"\n", "QORV", "Servidor", "a \"b\""},
        {"[QORV]\nDLL=\"\"\n", "QORV", "DLL", ""},
        {"[QORV]\nDLL=\"\n", "QORV", "DLL", "\""},
        // CRLF line ends and a BOM
        {"[QORV]\r\nCaminho_Base_Dados=C:\\QORV_8\\\r\n", "QORV", "caminho_base_dados", "C:\\QORV_8\\"},
        {"[QORV]\r\nSO_Servidor=LINUX \r\n", "QORV", "SO_Servidor", "LINUX"},
        {"\xEF\xBB\xBF[QORV]\nNome=São José\n", "QORV", "Nome", "São José"},
        {"\xEF\xBB\xBF[QORV]\r\nano = 2018\r\n", "QORV", "ano", "2018"},
        // an empty value is a value; a missing key gives the default
        {"[QORV]\nDLL=\n", "QORV", "DLL", ""},
        {"[QORV]\nDLL =   \n", "QORV", "DLL", ""},
        {"[QORV]\nServidor=srv\n", "QORV", "Ano", "default"},
        {"Ano=2019\n", "QORV", "Ano", "default"},
        {"[QORV]\n;Ano=1999\nAno=2019\n", "QORV", "Ano", "2019"},
        // a key twice: the first wins
        {"[QORV]\nAno=2019\nAno=2020\n", "QORV", "Ano", "2019"},
        {"[QORV]\n Ano = 2019\nano=2020\n", "QORV", "ANO", "2019"},
        // a section twice: only the first is searched
        {"[QORV]\nAno=2019\n[OUTRA]\nx=1\n[QORV]\nAno=2020\n", "QORV", "Ano", "2019"},
        {"[QORV]\nAno=2019\n[qorv]\nServidor=srv\n", "QORV", "Servidor", "default"},
        {"[OUTRA]\nAno=1999\n[QORV]\nAno=2019\n", "QORV", "Ano", "2019"},
        {"[OUTRA]\nAno=2019\n", "QORV", "Ano", "default"},
        // texts that are not UTF-8 are WIN1252
        {"[QORV]\nNome=S\xE3o Jos\xE9\r\n", "QORV", "Nome", "São José"},
    };
    for (const auto& c : cases) {
        writeBytes(file("a.ini"), c.bytes);
        // Each case rewrites the same file and reads it with a fresh IniFile. The raw bytes are
        // printed when a case fails.
        EXPECT_EQ(IniFile(file("a.ini")).readString(c.section, c.key, "default"), c.expected) << c.bytes;
    }
}

TEST_F(IniFileTest, MissingFileGivesTheDefault)
{
    EXPECT_EQ(IniFile(file("none.ini")).readString("QORV", "Ano", "N"), "N");
}

TEST_F(IniFileTest, ReadsTheFileAgainOnEveryCall)
{
    // Built before the file exists. Both reads reflect the current bytes, so nothing is cached
    // between calls.
    IniFile ini(file("a.ini"));
    writeBytes(file("a.ini"), "[QORV]\nAno=2019\n");
    EXPECT_EQ(ini.readString("QORV", "Ano", ""), "2019");
    writeBytes(file("a.ini"), "[QORV]\nAno=2020\n");
    EXPECT_EQ(ini.readString("QORV", "Ano", ""), "2020");
}

TEST_F(IniFileTest, FileNameIgnoresCase)
{
    writeBytes(file("Qorv.ini"), "[QORV]\nAno=2019\n");
    // Reads "Qorv.ini" through an upper-case name.
    EXPECT_EQ(IniFile(file("QORV.INI")).readString("QORV", "Ano", ""), "2019");
    IniFile(file("qorv.ini")).writeString("QORV", "Ano", "2020");
    EXPECT_EQ(testdb::readFile(file("Qorv.ini")), "[QORV]\nAno=2020\n");
    // A single entry shows that the lower-case write updated the existing file rather than
    // creating a second one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(IniFileTest, WriteKeepsOtherLinesAndLineEnds)
{
    writeBytes(file("a.ini"), "; suite\r\n[qorv]\r\nAno=2019\r\nNome=S\xE3o\r\n\r\n[OUTRA]\r\nx=1\r\n");
    IniFile ini(file("a.ini"));
    // Replaces the value but keeps the file's spelling "Ano" and its CRLF ending.
    ini.writeString("QORV", "ANO", "2020");
    // A new key goes after the section's last key, ahead of the blank line that ends it.
    ini.writeString("QORV", "Servidor", "srv");
    // A new section is appended at the end, using the file's CRLF line ends.
    ini.writeString("Nova", "k", "v");
    EXPECT_EQ(testdb::readFile(file("a.ini")),
              "; suite\r\n[qorv]\r\nAno=2020\r\nNome=S\xE3o\r\nServidor=srv\r\n\r\n"
              "[OUTRA]\r\nx=1\r\n[Nova]\r\nk=v\r\n");
    // The WIN1252 byte stays unchanged on disk but reads back as UTF-8 "São", and section and key
    // names match regardless of case.
    EXPECT_EQ(ini.readString("qorv", "nome", ""), "São");
}

}  // namespace
