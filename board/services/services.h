// The board's services, one to a file. The consoles are connected by the time they are installed.
#pragma once

namespace board {

void InstallKeyCode();
void InstallConsoleMode();

}  // namespace board
