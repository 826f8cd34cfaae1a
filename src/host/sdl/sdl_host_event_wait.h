// Waiting for the window system's next event without SDL's wake-up message.
//
// SDL_WaitEventTimeout wakes itself for events that other threads push: on X11, whenever an event
// arrives while it waits, it sends a message to the window over a second connection to the X
// server. Nothing orders that connection with the one the window lives on, so at the end of a run
// the server may take the message after the window is gone; its BadWindow error then reaches
// Xlib's default handler, which ends the program with exit code 1. The program has one thread and
// needs no such wake-up: on X11 this waits on the display's connection itself, as SDL does inside
// its wait, and sends nothing. Other video drivers keep SDL's own wait.
#pragma once

struct SDL_Window;

namespace sdl_host {

class EventWait {
 public:
  explicit EventWait(SDL_Window* window);

  // Moves the window system's pending events into SDL's queue; when there are none, blocks until
  // the window system has one or timeout_ms has passed. The events stay queued for SDL_PollEvent.
  void Wait(int timeout_ms);

 private:
  // The X server connection's file descriptor, or -1 when the window is not on X11.
  int x11_connection_ = -1;
};

}  // namespace sdl_host
