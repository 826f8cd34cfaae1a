// The main program: the start-up screen, the start-up, the main loop and the mode switch.
#pragma once

class Host;

// Runs the whole program on this host, from the start-up screen to the end; returns the exit code.
int RunVrchovar(Host& host);
