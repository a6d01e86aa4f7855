#pragma once
// The program's start: what the process wires once (module paths, the Qt application with Qt's texts and
// its default locale in Brazilian Portuguese, the report preview, the statements in the main window's
// lists), then the program block. The program's main is this call; tests start the program through it too.
int StartProgram(int argc, char** argv);
