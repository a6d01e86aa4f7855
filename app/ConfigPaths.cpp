/*
 * Resolves the program's own paths, the configuration folder and the folders or database paths
 * named by short path codes. The program path is split once, from /proc/self/exe unless set
 * explicitly, and cached until cleared. PASTA_CONFIGURACAO chooses between the program folder and
 * a per-user copy under APPDATA. CAMINHO_ARQUIVO re-reads qorv.ini from that folder at each call,
 * fills in defaults, and maps the upper-cased code through one of two tables: the server table
 * when Servidor is set, else the local one. Codes naming work folders create them, and raise
 * Exception when they cannot.
 */
#include "app/ConfigPaths.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

#include "app/uAppException.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/ini/IniFile.h"

namespace fs = std::filesystem;

namespace {

// Separator of this machine's folders; the server's follows SO_Servidor.
const std::string kLocalSep = "/";
// USERDOMAIN of the terminal servers whose per-user folders are kept per client folder.
const std::string kTerminalServicesDomain = "PREVTS";

// The filled flag tells whether SetModulePaths has run since start or since the last
// ClearModulePaths.
struct ModulePaths {
    bool filled = false;
    std::string file, fileName, folder, baseName;
};

ModulePaths& modulePaths()
{
    static ModulePaths paths;
    return paths;
}

const ModulePaths& filledModulePaths()
{
    if (!modulePaths().filled) {
        std::error_code ec;
        // A failed read_symlink gives an empty string, which still marks the cache filled, with
        // empty parts and no retry.
        SetModulePaths(fs::read_symlink("/proc/self/exe", ec).string());
    }
    return modulePaths();
}

bool createFolder(const std::string& folder, bool allLevels)
{
    // An existing folder is reported without any creation attempt.
    if (EXISTE_PASTA(folder)) return true;
    std::string p = folder;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    std::error_code ec;
    if (allLevels)
        fs::create_directories(p, ec);
    else
        fs::create_directory(p, ec);
    // Success needs both no error and the folder existing afterwards.
    return !ec && EXISTE_PASTA(folder);
}

// The per-user folder of terminal services, empty without APPDATA.
std::string perUserFolder(const std::string& programFolder)
{
    std::string appData = LE_VARIAVEL_AMBIENTE("APPDATA");
    // A blank APPDATA yields an empty folder, and PASTA_CONFIGURACAO then uses the program folder.
    if (text::trim(appData).empty()) return {};
    // An APPDATA written with "/" selects "/"; otherwise the local separator, also "/" here.
    const std::string sep = appData.find('/') != std::string::npos ? "/" : kLocalSep;
    std::string folder = appData + sep + "Zanderol" + sep;
    // On the terminal-services domain, the part three places from the end of the program folder,
    // split on "/" with spaces made underscores, is added as a subfolder, provided it is not
    // blank.
    if (text::upperAscii(text::trim(LE_VARIAVEL_AMBIENTE("USERDOMAIN"))) == kTerminalServicesDomain) {
        auto parts = text::split(text::trim(text::replaceAll(programFolder, " ", "_")), kLocalSep[0]);
        if (parts.size() > 2 && !text::trim(parts[parts.size() - 3]).empty())
            folder += parts[parts.size() - 3] + sep;
    }
    return folder + "QORV_8" + sep;
}

struct PathConfig {
    std::string ano, servidor, servidorFotos, servidorTabdef, soServidor;
    std::string baseDados, baseFotos, dirServidor, baseDadosTabdef, dirServidorTabdef, dirServidorFotos;
};

// The value up to and including its first "QORV_8" (any case), written "QORV_8"; else the value.
std::string root(const std::string& value)
{
    // Example: "c:/Dados/Qorv_8/ARQ" gives "c:/Dados/QORV_8".
    size_t p = text::upperAscii(value).find("QORV_8");
    return p == std::string::npos ? value : value.substr(0, p) + "QORV_8";
}

std::string withSeparator(const std::string& s, const std::string& sep)
{
    return text::endsWith(s, sep) ? s : s + sep;
}

PathConfig readPathConfig()
{
    // The file is read again at each call, so edits take effect on the next path lookup.
    IniFile ini(PASTA_CONFIGURACAO("QORV.INI", false) + "qorv.ini");
    auto key = [&ini](const char* name) { return ini.readString("QORV", name, ""); };
    PathConfig c;
    c.ano = key("Ano");
    c.servidor = key("Servidor");
    c.servidorFotos = key("ServidorFOTOS");
    c.servidorTabdef = key("ServidorTABDEF");
    // Only exactly "LINUX" gives "/" as the server separator; the default and any other value give
    // a backslash.
    c.soServidor = ini.readString("QORV", "SO_Servidor", "WINDOWS");
    c.baseDados = key("Caminho_Base_Dados");
    c.baseFotos = key("Caminho_Base_Fotos");
    c.dirServidor = key("Diretorio_Servidor");
    c.baseDadosTabdef = key("Caminho_Base_Dados_TABDEF");
    c.dirServidorTabdef = key("Diretorio_Servidor_TABDEF");
    c.dirServidorFotos = key("Diretorio_Servidor_FOTOS");

    // Blank photo and TABDEF directories take Diretorio_Servidor; an empty TABDEF base takes the
    // root of Caminho_Base_Dados, and an empty TABDEF server takes Servidor.
    if (text::trim(c.dirServidorTabdef).empty()) c.dirServidorTabdef = c.dirServidor;
    if (text::trim(c.dirServidorFotos).empty()) c.dirServidorFotos = c.dirServidor;
    if (c.baseDadosTabdef.empty()) c.baseDadosTabdef = root(c.baseDados);
    if (c.servidorTabdef.empty()) c.servidorTabdef = c.servidor;
    return c;
}

// The two code tables, server configured or not; rows are tried in order and the first match wins.
class PathCodes {
public:
    explicit PathCodes(PathConfig c)
        : c_(std::move(c)), sep_(c_.soServidor == "LINUX" ? "/" : "\\"), y_(c_.ano) {}

    std::string withServer(const std::string& code) const
    {
        const std::string& L = kLocalSep;
        // Database codes address the server as "server:path" with the server's separator; "D"
        // codes are file-system folders with the local separator.
        const std::string base = c_.servidor + ":" + c_.baseDados;
        if (code == "D") return c_.dirServidor + "ARQ" + y_ + L;
        if (code == "DF") return c_.dirServidorFotos + "FOTOS" + L;
        if (code == "B") return base + "ARQ" + y_ + sep_;
        if (code == "BF") return c_.servidorFotos + ":" + photoDatabase();
        // "DA" and "BA" go n years back and "DS" and "BS" n years forward: with Ano "10", "DA3"
        // gives ARQ7 and "DS" alone gives ARQ11.
        if (auto n = numbered(code, "DA")) return c_.dirServidor + "ARQ" + year(-*n) + L;
        if (auto n = numbered(code, "DS")) return c_.dirServidor + "ARQ" + year(*n) + L;
        if (auto n = numbered(code, "BA")) return base + "ARQ" + year(-*n) + sep_;
        if (auto n = numbered(code, "BS")) return base + "ARQ" + year(*n) + sep_;
        if (auto n = yearsBack(code)) return base + "ARQ" + year(-*n) + sep_;
        if (code == "TD") return ensured(withSeparator(root(c_.dirServidorTabdef), L) + "TABDEF" + L, true);
        if (code == "TB")
            return c_.servidorTabdef + ":" + withSeparator(c_.baseDadosTabdef, sep_) + "TABDEF" + sep_;
        if (code == "BK") return c_.baseDados + "ARQ" + y_ + sep_;
        if (code == "BKF") return photoDatabase();
        if (code == "BKA") return c_.baseDados + "ARQ" + year(-1) + sep_;
        if (code == "BKT") return c_.baseDados + "ARQ" + y_ + sep_ + "TEMP" + sep_;
        if (code == "BKAD") return ensured(c_.dirServidor + "ARQ" + y_ + L + "BCK" + L, true);
        // The backup folder is created through the directory path, but the same folder is returned
        // as the database path sees it; "TPB" below works the same way.
        if (code == "BKAB") {
            ensured(c_.dirServidor + "ARQ" + y_ + L + "BCK" + L, true);
            return c_.baseDados + "ARQ" + y_ + L + "BCK" + L;
        }
        if (code == "AP") return c_.dirServidor;
        if (code == "TPD") return ensured(c_.dirServidor + "ARQ" + y_ + L + "TEMP" + L, false);
        if (code == "TPB") {
            ensured(c_.dirServidor + "ARQ" + y_ + L + "TEMP" + L, false);
            return c_.baseDados + "ARQ" + y_ + L + "TEMP" + L;
        }
        if (code == "DE") return ensured(c_.dirServidor + "ARQ" + y_ + L + "EXPORTA" + L, true);
        if (code == "DI") return ensured(c_.dirServidor + "ARQ" + y_ + L + "IMPORTA" + L, true);
        if (code == "RTM") return ensured(c_.dirServidor + "RTM" + L, false);
        if (code == "EXE") return withSeparator(root(c_.dirServidor), L);
        // An unknown code gives an empty string when a server is configured.
        return {};
    }

    std::string local(const std::string& code) const
    {
        const std::string& b = c_.baseDados;
        // Without a server, "D" and "BK" name the same folder as "B", in the database path with
        // the server separator.
        if (code == "B" || code == "D" || code == "BK") return b + "ARQ" + y_ + sep_;
        auto n = numbered(code, "BA");
        if (!n) n = numbered(code, "DA");
        if (n) return b + "ARQ" + year(-*n) + sep_;
        if ((n = yearsBack(code))) return b + "ARQ" + year(-*n) + sep_;
        if (code == "AP") return b;
        if (code == "BKAD" || code == "BKAB") return ensured(b + "ARQ" + y_ + sep_ + "BCK" + sep_, true);
        if (code == "TPB" || code == "TPD") return ensured(b + "ARQ" + y_ + sep_ + "TEMP" + sep_, false);
        if (code == "DE") return ensured(b + "ARQ" + y_ + sep_ + "EXPORTA" + sep_, true);
        if (code == "DI") return ensured(b + "ARQ" + y_ + sep_ + "IMPORTA" + sep_, true);
        if (code == "RTM") return ensured(b + "RTM" + sep_, false);
        if (code == "EXE") return withSeparator(root(b), sep_);
        // Any other code, including "TD" and "TB", falls through to the TABDEF folder under the
        // root of the database path.
        return withSeparator(root(b), sep_) + "TABDEF" + sep_;
    }

private:
    // Codes written with n: the two letters, then n (1 when absent).
    static std::optional<std::int64_t> numbered(const std::string& code, const std::string& letters)
    {
        if (!code.starts_with(letters)) return std::nullopt;
        std::string rest = code.substr(letters.size());
        // Example: "BA12" gives 12, and "BA" gives 1; a non-numeric rest raises EConvertError.
        return rest.empty() ? 1 : StrToInt(rest);
    }

    // "B2A", "B3A", "B4A" with any suffix: that many years back.
    static std::optional<std::int64_t> yearsBack(const std::string& code)
    {
        // Codes match by prefix, so "B2AX" also counts as two years back.
        static constexpr std::pair<const char*, std::int64_t> kCodes[] = {{"B2A", 2}, {"B3A", 3}, {"B4A", 4}};
        for (const auto& [prefix, k] : kCodes)
            if (code.starts_with(prefix)) return k;
        return std::nullopt;
    }

    // Ano must parse as a whole number, or StrToInt raises EConvertError.
    std::string year(std::int64_t offset) const { return std::to_string(StrToInt(c_.ano) + offset); }

    std::string photoDatabase() const
    {
        std::string trimmed = text::trim(c_.baseFotos);
        size_t dot = trimmed.find_last_of(".\\/:");
        // Only the text after the last '.', '\\', '/' or ':' is checked, case-insensitively;
        // anything other than ".FDB" gets a FOTOS subfolder database appended to the untrimmed
        // value.
        bool isDatabase = dot != std::string::npos && text::sameText(trimmed.substr(dot), ".FDB");
        return isDatabase ? c_.baseFotos : c_.baseFotos + "FOTOS" + sep_ + "QORVFOTOS.FDB";
    }

    static std::string ensured(const std::string& folder, bool allLevels)
    {
        if (!createFolder(folder, allLevels)) throw Exception("Não é possível criar o diretório: " + folder);
        return folder;
    }

    PathConfig c_;
    std::string sep_;
    std::string y_;
};

}  // namespace

void SetModulePaths(const std::string& programFile)
{
    ModulePaths& m = modulePaths();
    // Example: "/opt/q/app.bin" gives the file name "app.bin", the folder "/opt/q/" and the base
    // name "app"; without a '/', the folder is empty.
    size_t slash = programFile.rfind('/');
    m.file = programFile;
    m.fileName = slash == std::string::npos ? programFile : programFile.substr(slash + 1);
    m.folder = slash == std::string::npos ? std::string() : programFile.substr(0, slash + 1);
    size_t dot = m.fileName.rfind('.');
    m.baseName = dot == std::string::npos ? m.fileName : m.fileName.substr(0, dot);
    m.filled = true;
}

void ClearModulePaths()
{
    // After this, the next accessor reads /proc/self/exe again.
    modulePaths() = ModulePaths{};
}

std::string ProgramFile() { return filledModulePaths().file; }
std::string ProgramFileName() { return filledModulePaths().fileName; }
std::string ProgramFolder() { return filledModulePaths().folder; }
std::string ProgramBaseName() { return filledModulePaths().baseName; }

std::string PASTA_CONFIGURACAO(const std::string& FileName, bool Force)
{
    // Every call switches error handling on, except when the program's trimmed base name is
    // "kmt_servidor" in any case.
    if (text::lowerAscii(text::trim(ProgramBaseName())) != "kmt_servidor") ATIVA_TRATA_ERROS();
    const std::string programFolder = ProgramFolder();
    const std::string folder = perUserFolder(programFolder);

    IniFile programIni(programFolder + "QORV.INI");
    // Only "S", after trimming, switches terminal services on.
    bool terminalServices = text::trim(programIni.readString("QORV", "TERMINAL_SERVICES", "N")) == "S";
    if (!terminalServices || folder.empty()) return programFolder;

    const std::string copy = folder + FileName;
    // The copy is made when it is missing or when Force asks for it.
    if (!ini::fileExistsIgnoringCase(copy) || Force) {
        if (!createFolder(folder, true)) return programFolder;
        // The copy never overwrites: a forced call over an existing copy keeps it and falls back.
        if (ini::fileExistsIgnoringCase(copy)) return programFolder;
        std::error_code ec;
        // The source is found in the program folder regardless of the case of its name.
        fs::copy_file(ini::findFileIgnoringCase(programFolder + FileName), copy, fs::copy_options::none, ec);
        if (ec) return programFolder;
    }
    return ini::fileExistsIgnoringCase(copy) ? folder : programFolder;
}

std::string CAMINHO_ARQUIVO(const std::string& Code)
{
    PathConfig config = readPathConfig();
    // A whitespace-only Servidor still counts as a configured server.
    bool withServer = !config.servidor.empty();
    PathCodes codes(std::move(config));
    // Codes are upper-cased, so "ba2" resolves like "BA2".
    std::string code = text::upperAscii(Code);
    return withServer ? codes.withServer(code) : codes.local(code);
}

std::string LE_VARIAVEL_AMBIENTE(const std::string& Name)
{
    const char* value = std::getenv(Name.c_str());
    // An unset variable yields an empty string.
    return value ? value : "";
}

std::string INCLUI_BARRA(const std::string& Text)
{
    // An empty text stays empty instead of becoming "/".
    return Text.empty() || text::endsWith(Text, kLocalSep) ? Text : Text + kLocalSep;
}

std::string PASTA_TEMPORARIA()
{
    std::error_code ec;
    // On error the temporary path is empty, so the result is empty too.
    return INCLUI_BARRA(fs::temp_directory_path(ec).string());
}

bool EXISTE_PASTA(const std::string& Folder)
{
    std::error_code ec;
    // An empty name or a failed check yields false.
    return !Folder.empty() && fs::is_directory(Folder, ec);
}
