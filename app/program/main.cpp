// The program started by the suite's launcher: prevcontas <access code> <unused> <user name words...>
#include "app/program/ProgramStart.h"

int main(int argc, char** argv)
{
    return StartProgram(argc, argv);
}
