#pragma once
// Configuration folder, path codes and small file-system routines.
#include <string>

// Module-path values. Filled from /proc/self/exe on first use unless set explicitly.
void SetModulePaths(const std::string& programFile);
void ClearModulePaths();
std::string ProgramFile();      // full file name of the running program
std::string ProgramFileName();  // its file name without folder
std::string ProgramFolder();    // its folder, with a trailing "/"
std::string ProgramBaseName();  // its file name without extension

// Folder holding the configuration file, with a trailing separator: the program's folder, or the
// per-user copy under APPDATA when the program folder's "QORV.INI" switches terminal services on.
std::string PASTA_CONFIGURACAO(const std::string& FileName, bool Force);

// Folder (for the photo codes, the file) designated by a path code of the configuration file.
// Raises Exception when a folder it must create cannot be created, EConvertError when a year
// or a code's number is not a whole number.
std::string CAMINHO_ARQUIVO(const std::string& Code);

std::string LE_VARIAVEL_AMBIENTE(const std::string& Name);
std::string INCLUI_BARRA(const std::string& Text);
std::string PASTA_TEMPORARIA();
bool EXISTE_PASTA(const std::string& Folder);
