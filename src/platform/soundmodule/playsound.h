#pragma once
// The one entry point of the sound module (see playsound.cpp).
#include <QString>
#include <QtGlobal>

#ifdef ZV_SOUND_MODULE
#define ZV_SOUND_EXPORT Q_DECL_EXPORT
#else
#define ZV_SOUND_EXPORT Q_DECL_IMPORT
#endif

// The module's file name without its system prefix and suffix.
#define ZV_SOUND_MODULE_NAME "zorvane_sound"
// The name of the function it exports: void (const QString& wavPath).
#define ZV_SOUND_ENTRY "zv_play_sound"
using ZvPlaySoundFn = void (*)(const QString&);
