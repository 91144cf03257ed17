// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// SDL, opened the first time the game calls it (see engine/platform/shared_library.h): a headless
// run never opens a window, a sound device or a game controller, so it never loads SDL and the
// display, sound and input libraries SDL is built against.
//
// Each SDL function the game (or a test) calls is defined here under its own name, with SDL's own
// declaration, and hands the call on to the library. A call of one that is not listed fails to
// link ("undefined reference to SDL_…"): add one line below, with the value it gives back when SDL
// can't be loaded at all.
#if !defined(__ANDROID__)  // a phone build links SDL: SDL's Android project is what starts the game

#include <SDL.h>

#include <string>
#include <type_traits>

#include "engine/platform/shared_library.h"

namespace {

engine::SharedLibrary& sdl() {
    static engine::SharedLibrary library("libSDL2-2.0.so.0");
    return library;
}

// The library's own function of that name; null when SDL can't be loaded.
void* real(const char* name) {
    void* found = nullptr;
    engine::SharedLibrary& library = sdl();
    library.bind(found, name);
    return found;
}

const char* loadError() {
    static const std::string text = sdl().error().empty() ? std::string("SDL couldn't be loaded") : sdl().error();
    return text.c_str();
}

}  // namespace

// R name(params): forwards `args` to SDL's `name`, or gives back `failed` when SDL is not there.
#define SKYWAY_SDL(R, name, params, args, failed)                                        \
    extern "C" R SDLCALL name params {                                                    \
        static const auto forward = reinterpret_cast<decltype(&name)>(real(#name));      \
        if (!forward) return failed;                                                      \
        return forward args;                                                              \
    }
#define SKYWAY_SDL_VOID(name, params, args)                                               \
    extern "C" void SDLCALL name params {                                                 \
        static const auto forward = reinterpret_cast<decltype(&name)>(real(#name));      \
        if (forward) forward args;                                                        \
    }

// Start-up, errors, hints.
SKYWAY_SDL(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
SKYWAY_SDL_VOID(SDL_QuitSubSystem, (Uint32 flags), (flags))
SKYWAY_SDL(Uint32, SDL_WasInit, (Uint32 flags), (flags), 0)
SKYWAY_SDL(const char*, SDL_GetError, (void), (), loadError())
SKYWAY_SDL(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
// Windows and GL contexts.
SKYWAY_SDL(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
           (title, x, y, w, h, flags), nullptr)
SKYWAY_SDL_VOID(SDL_DestroyWindow, (SDL_Window * window), (window))
SKYWAY_SDL_VOID(SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
SKYWAY_SDL(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags), -1)
SKYWAY_SDL(const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)
SKYWAY_SDL_VOID(SDL_EnableScreenSaver, (void), ())
SKYWAY_SDL_VOID(SDL_DisableScreenSaver, (void), ())
SKYWAY_SDL(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)
SKYWAY_SDL_VOID(SDL_GL_ResetAttributes, (void), ())
SKYWAY_SDL(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)
SKYWAY_SDL_VOID(SDL_GL_DeleteContext, (SDL_GLContext context), (context))
SKYWAY_SDL(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context), -1)
SKYWAY_SDL(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)
SKYWAY_SDL_VOID(SDL_GL_SwapWindow, (SDL_Window * window), (window))
SKYWAY_SDL_VOID(SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))
// Events.
SKYWAY_SDL(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
SKYWAY_SDL(int, SDL_PushEvent, (SDL_Event * event), (event), -1)
// Game controllers and sensors.
SKYWAY_SDL(int, SDL_NumJoysticks, (void), (), 0)
SKYWAY_SDL(SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index), SDL_FALSE)
SKYWAY_SDL(SDL_JoystickID, SDL_JoystickGetDeviceInstanceID, (int device_index), (device_index), -1)
SKYWAY_SDL(SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick), -1)
SKYWAY_SDL(SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index), nullptr)
SKYWAY_SDL_VOID(SDL_GameControllerClose, (SDL_GameController * controller), (controller))
SKYWAY_SDL(SDL_GameController*, SDL_GameControllerFromInstanceID, (SDL_JoystickID id), (id), nullptr)
SKYWAY_SDL(SDL_Joystick*, SDL_GameControllerGetJoystick, (SDL_GameController * controller), (controller), nullptr)
SKYWAY_SDL(int, SDL_GameControllerRumble,
           (SDL_GameController * controller, Uint16 low, Uint16 high, Uint32 duration_ms),
           (controller, low, high, duration_ms), -1)
SKYWAY_SDL(int, SDL_NumSensors, (void), (), 0)
SKYWAY_SDL(SDL_Sensor*, SDL_SensorOpen, (int device_index), (device_index), nullptr)
SKYWAY_SDL_VOID(SDL_SensorClose, (SDL_Sensor * sensor), (sensor))
SKYWAY_SDL(SDL_SensorID, SDL_SensorGetInstanceID, (SDL_Sensor * sensor), (sensor), -1)
SKYWAY_SDL(SDL_SensorType, SDL_SensorGetDeviceType, (int device_index), (device_index), SDL_SENSOR_INVALID)
SKYWAY_SDL(SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom,
           (void* pixels, int width, int height, int depth, int pitch, Uint32 format),
           (pixels, width, height, depth, pitch, format), nullptr)
SKYWAY_SDL_VOID(SDL_FreeSurface, (SDL_Surface * surface), (surface))
SKYWAY_SDL_VOID(SDL_SetWindowIcon, (SDL_Window * window, SDL_Surface* icon), (window, icon))
// The system: environment, folders, addresses.
SKYWAY_SDL(int, SDL_setenv, (const char* name, const char* value, int overwrite), (name, value, overwrite), -1)
SKYWAY_SDL(char*, SDL_getenv, (const char* name), (name), nullptr)
SKYWAY_SDL(char*, SDL_GetBasePath, (void), (), nullptr)
SKYWAY_SDL(char*, SDL_GetPrefPath, (const char* org, const char* app), (org, app), nullptr)
SKYWAY_SDL_VOID(SDL_free, (void* memory), (memory))
SKYWAY_SDL(int, SDL_OpenURL, (const char* url), (url), -1)
// Files (for SDL_mixer's loaders).
SKYWAY_SDL(SDL_RWops*, SDL_RWFromFile, (const char* file, const char* mode), (file, mode), nullptr)
SKYWAY_SDL(int, SDL_RWclose, (SDL_RWops * context), (context), -1)

#endif  // !defined(__ANDROID__)
