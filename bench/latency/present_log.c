/* Preloaded into the real game by measure_latency.sh: logs, on the wall clock
 * in nanoseconds, when each present returns (with two pixels of the title
 * menu: the outlines of its first two rows), when a sound is asked for and
 * when the audio device takes it. The game itself is not changed. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static FILE* out;

static long long now_ns(void) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static FILE* log_file(void) {
    if (!out) {
        const char* path = getenv("LATENCY_LOG");
        out = fopen(path ? path : "/tmp/latency.log", "w");
        if (out) setvbuf(out, NULL, _IOLBF, 0);
    }
    return out;
}

/* With LATENCY_VSYNC_HZ set, a made-up display that waits: every present
 * returns at the next refresh of a clock ticking at that rate, and the
 * renderer says its presents wait for the display. */
static double vsync_hz(void) {
    const char* hz = getenv("LATENCY_VSYNC_HZ");
    return hz ? atof(hz) : 0;
}

static void wait_for_refresh(double hz) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    const long long period = (long long)(1e9 / hz);
    const long long now = (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
    const long long next = (now / period + 1) * period;
    t.tv_sec = next / 1000000000LL;
    t.tv_nsec = next % 1000000000LL;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, NULL) != 0) {
    }
}

int SDL_GetRendererInfo(SDL_Renderer* renderer, SDL_RendererInfo* info) {
    static int (*real)(SDL_Renderer*, SDL_RendererInfo*);
    if (!real) real = (int (*)(SDL_Renderer*, SDL_RendererInfo*))dlsym(RTLD_NEXT, "SDL_GetRendererInfo");
    const int result = real(renderer, info);
    if (result == 0 && vsync_hz() > 0) info->flags |= SDL_RENDERER_PRESENTVSYNC;
    return result;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*real)(SDL_Renderer*);
    if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    Uint32 first = 0, second = 0;
    const SDL_Rect a = {398, 312, 1, 1};
    const SDL_Rect b = {398, 397, 1, 1};
    SDL_RenderReadPixels(renderer, &a, SDL_PIXELFORMAT_RGB888, &first, 4);
    SDL_RenderReadPixels(renderer, &b, SDL_PIXELFORMAT_RGB888, &second, 4);
    real(renderer);
    if (vsync_hz() > 0) wait_for_refresh(vsync_hz());
    if (log_file()) fprintf(out, "present %lld %06x %06x\n", now_ns(), first & 0xFFFFFFu, second & 0xFFFFFFu);
}

/* Sound: every request (the queue of a voice that queues its sounds, or the
 * lock of one that plays them from its own callback) is noted, and so is the
 * first time after it that the audio device is handed samples that are not
 * silence: the device taking the sound. A queued voice is played from a queue
 * of our own, as SDL's queue would play it. */
static pthread_mutex_t queue_lock = PTHREAD_MUTEX_INITIALIZER;
static Uint8* queue;
static size_t queue_len, queue_cap;
static SDL_AudioCallback game_callback;
static void* game_userdata;
static volatile int armed;
static Uint8 silence;

static void note_request(void) {
    if (log_file()) fprintf(out, "sound %lld\n", now_ns());
    armed = 1;
}

static void note_taken(const Uint8* stream, int len) {
    if (!armed) return;
    for (int i = 0; i < len; ++i) {
        if (stream[i] != silence) {
            armed = 0;
            if (log_file()) fprintf(out, "taken %lld\n", now_ns());
            return;
        }
    }
}

static void SDLCALL queue_callback(void* user, Uint8* stream, int len) {
    (void)user;
    pthread_mutex_lock(&queue_lock);
    size_t n = queue_len < (size_t)len ? queue_len : (size_t)len;
    memcpy(stream, queue, n);
    memmove(queue, queue + n, queue_len - n);
    queue_len -= n;
    pthread_mutex_unlock(&queue_lock);
    memset(stream + n, silence, (size_t)len - n);
    note_taken(stream, len);
}

static void SDLCALL wrapped_callback(void* user, Uint8* stream, int len) {
    (void)user;
    game_callback(game_userdata, stream, len);
    note_taken(stream, len);
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int allowed_changes) {
    static SDL_AudioDeviceID (*real)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int);
    if (!real) real = (SDL_AudioDeviceID(*)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int))dlsym(RTLD_NEXT, "SDL_OpenAudioDevice");
    SDL_AudioSpec spec = *desired;
    game_callback = desired->callback;
    game_userdata = desired->userdata;
    spec.callback = game_callback ? wrapped_callback : queue_callback;
    spec.userdata = NULL;
    SDL_AudioDeviceID id = real(device, iscapture, &spec, obtained, allowed_changes);
    if (obtained) {
        silence = obtained->silence;
        obtained->callback = desired->callback;
        obtained->userdata = desired->userdata;
        if (log_file()) fprintf(out, "audio-buffer %d\n", obtained->samples);
    }
    return id;
}

int SDL_QueueAudio(SDL_AudioDeviceID dev, const void* data, Uint32 len) {
    (void)dev;
    note_request();
    pthread_mutex_lock(&queue_lock);
    if (queue_len + len > queue_cap) {
        queue_cap = (queue_len + len) * 2;
        queue = realloc(queue, queue_cap);
    }
    memcpy(queue + queue_len, data, len);
    queue_len += len;
    pthread_mutex_unlock(&queue_lock);
    return 0;
}

Uint32 SDL_GetQueuedAudioSize(SDL_AudioDeviceID dev) {
    (void)dev;
    pthread_mutex_lock(&queue_lock);
    Uint32 n = (Uint32)queue_len;
    pthread_mutex_unlock(&queue_lock);
    return n;
}

void SDL_ClearQueuedAudio(SDL_AudioDeviceID dev) {
    (void)dev;
    pthread_mutex_lock(&queue_lock);
    queue_len = 0;
    pthread_mutex_unlock(&queue_lock);
}

void SDL_LockAudioDevice(SDL_AudioDeviceID dev) {
    static void (*real)(SDL_AudioDeviceID);
    if (!real) real = (void (*)(SDL_AudioDeviceID))dlsym(RTLD_NEXT, "SDL_LockAudioDevice");
    note_request();
    real(dev);
}
