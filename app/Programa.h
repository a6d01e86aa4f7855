#pragma once
// The program block: one start of the program, from the command line to the end of its message loop.
// Every start builds the data modules and the main window anew and destroys them before it returns,
// so that one process can start the program many times.
#include <string>
#include <vector>

// The application title.
inline const std::string kTituloAplicacao = "Sistema de Prestação de Contas (Previdencia Social)";

// Params as the command line gives them (Params[0] is the program file). Returns the exit code:
// 1 when an error escaped the block (it is shown first), else 0.
int ProgramBlock(const std::vector<std::string>& Params);
int ProgramBlock(int argc, char** argv);
