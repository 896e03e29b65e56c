// Synthesized sound effects and music, written as mono 44.1 kHz Ogg Vorbis.
//
// Looped sounds are mixed into a circular buffer: every event's tail wraps to the
// start, so the end of the file joins its beginning without a click.
#include "tools/assetgen/Generator.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace gen {
namespace {

// Builds a sound from its file name and encodes it. WriteSound asks Synthesize for a Track, scales
// it with Normalize, passes its samples to WriteOgg and deletes it. Synthesize matches the name,
// picks a length and mixes in tones, bells, clinks and noise, which all reach the buffer through
// Track::Add. Adding only sums, so the mix may go past 1.0 until Normalize runs, and that has to
// happen after the last voice. Random draws come from the track's own generator, seeded with a
// hash of the name, so the order of calls within a recipe is part of its sound.
constexpr int kRate = 44100;
constexpr float kPi = 3.14159265358979f;

// Deterministic random numbers (the same every run).
struct Rng {
    std::uint32_t s;
    // A xorshift generator never leaves the state 0, so a zero seed is replaced by 1.
    explicit Rng(std::uint32_t seed) : s(seed ? seed : 1u) {}
    std::uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // Keeps 24 bits, as many as a float holds exactly, so the result is at least 0 and stays below
    // 1. With more bits, rounding could give 1.
    float Uni() { return (Next() & 0xFFFFFF) / float(0x1000000); }
    float Sym() { return Uni() * 2 - 1; }
};

enum class Wave {
    Sine,
    Square,
    Saw,
    Triangle
};

float Osc(Wave w, float phase) {
    const float p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine:
        return std::sin(2 * kPi * p);
    case Wave::Square:
        return p < 0.5f ? 0.6f : -0.6f;
    case Wave::Saw:
        return (2 * p - 1) * 0.6f;
    case Wave::Triangle:
        // Goes from -1 at p = 0 through 0 at a quarter to 1 at the half, then back down.
        return 1 - 4 * std::fabs(p - 0.5f);
    }
    return 0;
}

// Equal temperament, with A4 = 440 Hz as 0: 12 gives 880 Hz, -12 gives 220 Hz.
float Note(int semitonesFromA4) {
    return 440.f * std::pow(2.f, semitonesFromA4 / 12.f);
}

// A mono buffer of fixed length with its own random generator. Voices are laid over each other in
// any order and may start or end outside the buffer; Add decides what becomes of those samples.
class Track {
public:
    Track(float seconds, bool loop, std::uint32_t seed)
        : buf_(static_cast<size_t>(seconds * kRate), 0.f), loop_(loop), rng_(seed) {}
    float seconds() const { return buf_.size() / float(kRate); }
    Rng& rng() { return rng_; }

    void Add(long i, float v) {
        const long n = static_cast<long>(buf_.size());
        // In C++ the remainder of a negative number is negative, so n is added and the remainder
        // taken again: -1 becomes n - 1. A looped track therefore needs at least one sample. In a
        // one-shot track, samples outside the buffer are dropped below.
        if (loop_) i = ((i % n) + n) % n;
        if (i >= 0 && i < n) buf_[static_cast<size_t>(i)] += v;
    }

    // A tone with an attack/decay envelope; the pitch glides from f0 to f1.
    void Tone(float t0, float dur, float f0, float f1, float amp, Wave w = Wave::Sine, float attack = 0.005f,
              float decay = -1) {
        const long start = static_cast<long>(t0 * kRate), len = static_cast<long>(dur * kRate);
        // The phase is summed up sample by sample, which keeps the wave continuous while the
        // frequency glides. Computing it as frequency times time would bend the pitch too far.
        double phase = 0;
        for (long k = 0; k < len; ++k) {
            const float t = k / float(kRate);
            const float u = k / float(len);
            const float f = f0 + (f1 - f0) * u;
            phase += f / kRate;
            // An attack of 0 is allowed, as t < 0 is never true and the division is skipped.
            float env = t < attack ? t / attack : 1.f;
            // A positive decay is the time in seconds to fall to 37%. The default of -1 selects a
            // straight line down to 0 over the whole length instead.
            env *= decay > 0 ? std::exp(-t / decay) : (1 - u);
            // Short release so notes never end abruptly.
            const float rel = std::min(1.f, (len - k) / (0.004f * kRate));
            Add(start + k, amp * env * rel * Osc(w, static_cast<float>(phase)));
        }
    }
    // A bell: a few inharmonic partials, each decaying.
    void Bell(float t0, float f, float amp, float decay = 0.6f) {
        const float ratios[] = {1.f, 2.01f, 2.76f, 4.07f};
        const float amps[] = {1.f, 0.5f, 0.3f, 0.15f};
        // Higher partials are quieter and die sooner, the fourth 2.8 times as fast as the first.
        // Four decay times are enough, since the lowest partial is then down to about 2%.
        for (int i = 0; i < 4; ++i)
            Tone(t0, decay * 4, f * ratios[i], f * ratios[i], amp * amps[i], Wave::Sine, 0.002f,
                 decay / (1 + i * 0.6f));
    }
    // A metallic coin clink.
    void Clink(float t0, float amp) {
        // Takes one random draw per call, so coins differ in pitch from 2600 to 4400 Hz. The top
        // partial stays below 4400 * 2.63 = 11572 Hz, well under half the sample rate.
        const float base = 2600.f + rng_.Uni() * 1800.f;
        const float ratios[] = {1.f, 1.47f, 2.09f, 2.63f};
        for (int i = 0; i < 4; ++i)
            Tone(t0, 0.25f, base * ratios[i], base * ratios[i], amp * (0.6f / (1 + i)), Wave::Sine, 0.0005f,
                 0.05f);
    }
    // Band-limited noise burst (a one-pole low-pass over white noise).
    void Noise(float t0, float dur, float amp, float cutoff, float attack = 0.005f, float decay = -1) {
        const long start = static_cast<long>(t0 * kRate), len = static_cast<long>(dur * kRate);
        // The filter coefficient for the given cutoff in Hz. At 700 Hz it is about 0.095, so y
        // moves by a tenth of the way to each new random value and fast changes are smoothed out.
        const float a = 1 - std::exp(-2 * kPi * cutoff / kRate);
        float y = 0;
        for (long k = 0; k < len; ++k) {
            const float t = k / float(kRate), u = k / float(len);
            // Draws one random number per sample, so a change in the length of a noise also
            // changes all later random choices in the same track.
            y += a * (rng_.Sym() - y);
            float env = t < attack ? t / attack : 1.f;
            env *= decay > 0 ? std::exp(-t / decay) : (1 - u);
            Add(start + k, amp * env * y);
        }
    }
    // A plucked chord (harp or guitar-like).
    void Pluck(float t0, float f, float amp, float decay = 0.35f) {
        // Five true harmonics, unlike the bell's partials. The amplitude falls from 1 to 0.32 for
        // the second and 0.06 for the fifth, and higher ones fade faster, as on a plucked string.
        for (int h = 1; h <= 5; ++h)
            Tone(t0, decay * 3.5f, f * h, f * h, amp / (h * h * 0.7f + 0.3f), Wave::Sine, 0.002f,
                 decay / h + 0.05f);
    }
    // A low tone dropping from 140 to 50 Hz gives the body, and a very short noise the knock at
    // the start.
    void Thump(float t0, float amp) {
        Tone(t0, 0.18f, 140, 50, amp, Wave::Sine, 0.002f, 0.05f);
        Noise(t0, 0.05f, amp * 0.4f, 1800, 0.001f, 0.015f);
    }

    // A reference into the track, good only while the track lives; WriteSound finishes encoding
    // before it deletes it.
    std::vector<float>& samples() { return buf_; }

    void Normalize(float peak) {
        float m = 0;
        for (float v : buf_) m = std::max(m, std::fabs(v));
        // A silent buffer has no peak to divide by and is left alone.
        if (m > 0)
            for (float& v : buf_) v *= peak / m;
        // Loops are not faded, as that would leave a dip at the join.
        if (!loop_) {
            // Fade the last 10 ms so one-shot sounds end on silence.
            const size_t fade = std::min<size_t>(buf_.size(), kRate / 100);
            // Runs backwards from the end: the last sample is multiplied by 0, the one before by
            // 1/441, and so on. For a buffer shorter than 10 ms the fade covers all of it.
            for (size_t i = 0; i < fade; ++i) buf_[buf_.size() - 1 - i] *= i / float(fade);
        }
    }

private:
    std::vector<float> buf_;
    bool loop_;
    Rng rng_;
};

// FNV-1a in 32 bits. It seeds the random numbers and gives the Ogg stream its serial. Reading the
// bytes as unsigned keeps the result the same whether char is signed or not.
std::uint32_t Hash(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// A D-major jig: melody over bass and chords, written into a loop of `bars`
// bars of 6/8 at the given tempo.
void Jig(Track& t, float dotted, int bars, float amp, int transpose) {
    const float eighth = dotted / 3;
    // Scale degrees of D major relative to A4 (semitones): D5=5, E5=7, F#5=9, G5=10, A5=12, B5=14, C#6=16, D6=17.
    const int tune[] = {5, 9, 12, 9, 12, 9, 10, 14, 10, 9, 7, 5, 7, 9, 7, 5, 4, 2, 0, 5, 9, 12, 14, 12};
    const int bassRoots[] = {-19, -14, -16, -19};  // D3, G3, F#3(A), D3
    const int n = bars * 6;
    for (int i = 0; i < n; ++i) {
        // The 24 entries are 4 bars of eighths. The first of every three is played louder to mark
        // the beat.
        const int deg = tune[i % 24] + transpose;
        t.Pluck(i * eighth, Note(deg), amp * (i % 3 == 0 ? 1.f : 0.7f), 0.22f);
    }
    for (int b = 0; b < bars; ++b) {
        const int root = bassRoots[b % 4] + transpose;
        for (int beat = 0; beat < 2; ++beat) {
            // Two beats a bar, three eighths apart. Bar 1, beat 1 (both from 0) starts on eighth
            // 9, which is 1.5 s with dotted = 0.5.
            const float at = (b * 6 + beat * 3) * eighth;
            t.Tone(at, dotted * 0.9f, Note(root), Note(root), amp * 0.5f, Wave::Triangle, 0.01f, 0.3f);
            // On the second eighth of the beat the octave and the major third above it sound
            // together, and on the third eighth the fifth follows.
            t.Pluck(at + eighth, Note(root + 12), amp * 0.25f, 0.15f);
            t.Pluck(at + eighth, Note(root + 16), amp * 0.2f, 0.15f);
            t.Pluck(at + 2 * eighth, Note(root + 19), amp * 0.2f, 0.15f);
        }
    }
}

// Six notes climb and dip through a major chord, each held a little into the next; the seventh is
// held for 6 steps. The whole takes 12 * step seconds, so the track must be at least that long to
// hold it: 0.14 needs 1.68 s.
void Fanfare(Track& t, int root, float step, float amp) {
    const int arp[] = {0, 4, 7, 12, 7, 12, 16};
    for (int i = 0; i < 7; ++i) {
        t.Tone(i * step, step * (i == 6 ? 6 : 1.4f), Note(root + arp[i]), Note(root + arp[i]), amp, Wave::Saw,
               0.01f, i == 6 ? 0.5f : 0.15f);
        t.Bell(i * step, Note(root + arp[i] + 12), amp * 0.4f, 0.3f);
    }
}

void ReelSpin(Track& t, float tempo, float firstStop, float step) {
    // Rolling ticks while the reels turn, a thud as each of the five stops.
    const float last = firstStop + 4 * step;
    for (float at = 0; at < last; at += tempo) {
        // Counts the reels that have stopped by this tick, to make the ticking quieter. With stops
        // from 1.1 s every 0.23 s, the tick at 1.4 s gives 0.3 / 0.23 + 1 = 2.3, so 2 have stopped
        // and the volume is 0.25 * 3/5 + 0.02 = 0.17. The max covers times well before the first
        // stop, which would come out negative.
        const int stopped = static_cast<int>(std::max(0.f, (at - firstStop) / step + 1));
        const float amp = 0.25f * (5 - std::min(stopped, 5)) / 5.f + 0.02f;
        t.Tone(at, 0.03f, 900 + t.rng().Uni() * 200, 600, amp, Wave::Square, 0.001f, 0.008f);
    }
    t.Noise(0, last, 0.05f, 700, 0.05f);
    for (int r = 0; r < 5; ++r) t.Thump(firstStop + r * step, 0.6f);
}

// Tries exact names first, then prefixes, then the long chain of single sounds, whose last branch
// takes whatever is left. Each path calls make once, so out always ends up set; the caller owns
// the track.
void Synthesize(const std::string& name, bool loop, Track*& out) {
    const std::uint32_t seed = Hash(name);
    // Stores the new track in out and returns the same pointer. A second call in one recipe would
    // lose the first track.
    auto make = [&](float secs) {
        out = new Track(secs, loop, seed);
        return out;
    };

    if (name == "main_menu_music.ogg") {
        Jig(*make(8.0f), 0.5f, 16, 0.5f, 0);
        return;
    }
    if (name == "ls_bonus_loop.ogg") {
        Jig(*make(6.0f), 0.375f, 16, 0.5f, 2);
        return;
    }
    if (name == "bonus_round_loop.ogg") {
        Jig(*make(4.0f), 0.5f, 8, 0.45f, -3);
        return;
    }
    if (name == "ui_double_up_loop.ogg") {
        Track& t = *make(4.0f);
        // Sixteen steps of 0.25 s fill the 4 s exactly, so the tick stays regular across the join.
        // The bass under every other step changes by three semitones every four steps.
        for (int i = 0; i < 16; ++i) {
            t.Tone(i * 0.25f, 0.08f, i % 4 == 0 ? 1200.f : 900.f, 800, 0.3f, Wave::Square, 0.001f, 0.02f);
            if (i % 2 == 0)
                t.Tone(i * 0.25f, 0.24f, Note(-24 + (i / 4) % 2 * 3), Note(-24 + (i / 4) % 2 * 3), 0.4f,
                       Wave::Triangle, 0.01f, 0.2f);
        }
        return;
    }
    if (name == "ui_coin_explosion_loop.ogg") {
        Track& t = *make(3.0f);
        for (int i = 0; i < 60; ++i) t.Clink(t.rng().Uni() * 3.0f, 0.2f + t.rng().Uni() * 0.3f);
        t.Noise(0, 3.0f, 0.03f, 6000, 0.2f);
        return;
    }
    if (name.rfind("ui_award_loop_", 0) == 0) {
        // Rising excitement by tier: longer loops, faster notes, higher register.
        struct Tier {
            const char* id;
            float secs;
            int notesPerSec;
            int root;
        };
        const Tier tiers[] = {{"1a", 2.0f, 6, 0},  {"1b", 2.0f, 8, 2},     {"1c", 3.0f, 8, 4},
                              {"1d", 3.0f, 10, 5}, {"4", 4.0f, 10, 7},     {"5", 4.0f, 12, 9},
                              {"6", 6.0f, 12, 12}, {"large", 8.0f, 14, 12}};
        // An id that is not in the table keeps the first tier.
        Tier tier = tiers[0];
        for (const Tier& k : tiers)
            if (name == std::string("ui_award_loop_") + k.id + ".ogg") tier = k;
        Track& t = *make(tier.secs);
        const int pattern[] = {0, 4, 7, 12, 7, 4, 9, 12, 16, 12, 9, 5};
        // Lengths and rates multiply to whole numbers, so the spacing also holds over the join:
        // tier "1a" has 12 notes, the last at 1.83 s, and the loop restarts at 2 s.
        const int n = static_cast<int>(tier.secs * tier.notesPerSec);
        for (int i = 0; i < n; ++i)
            t.Bell(i / float(tier.notesPerSec), Note(tier.root + pattern[i % 12]), 0.3f, 0.25f);
        for (int i = 0; i < n / 2; ++i) t.Clink(t.rng().Uni() * tier.secs, 0.12f);
        return;
    }
    if (name.rfind("ui_stab_", 0) == 0) {
        // The character after the prefix is a digit, and each step up raises the chord by two
        // semitones: 3 puts the root at -6.
        const int k = name[8] - '0';
        Track& t = *make(0.8f);
        for (int v : {0, 4, 7, 12})
            t.Tone(0, 0.7f, Note(-12 + 2 * k + v), Note(-12 + 2 * k + v), 0.3f, Wave::Saw, 0.004f, 0.18f);
        t.Noise(0, 0.2f, 0.3f, 3000, 0.001f, 0.04f);
        return;
    }
    if (name.find("ls_reel_spin_") == 0 || name.find("reels/ls_reel_spin_") != std::string::npos) {
        // The extension ".ogg" takes 4 characters, so size - 5 is the last one before it. For
        // "ls_reel_spin_3.ogg" k is 3 and the ticks are 0.074 s apart; higher numbers tick more
        // slowly.
        const int k = name[name.size() - 5] - '0';
        Track& t = *make(2.5f);
        ReelSpin(t, 0.05f + 0.008f * k, 1.1f, 0.23f);
        return;
    }
    if (name.find("ls_respin_") != std::string::npos) {
        const int k = name[name.size() - 5] - '0';
        Track& t = *make(1.9f);
        ReelSpin(t, 0.035f + 0.006f * k, 0.6f, 0.23f);
        // An octave slide that ends at 0.6 s, just as the first reel stops.
        t.Tone(0, 0.6f, Note(12), Note(24), 0.15f, Wave::Sine, 0.05f);
        return;
    }

    struct Simple {
        const char* name;
        float secs;
    };
    // A local shorthand for the branches below; make has already put the same pointer in out.
    Track* t = nullptr;
    auto is = [&](const char* n) { return name == n; };
    if (is("ui_generic_btn.ogg") || is("ui_btn_item_select.ogg")) {
        t = make(0.15f);
        t->Tone(0, 0.1f, is("ui_generic_btn.ogg") ? 1400.f : 1900.f, 900, 0.5f, Wave::Sine, 0.001f, 0.03f);
        t->Noise(0, 0.03f, 0.3f, 4000, 0.0005f, 0.008f);
    } else if (is("ui_btn_lobby.ogg")) {
        t = make(0.6f);
        t->Bell(0, Note(12), 0.4f, 0.2f);
        t->Bell(0.12f, Note(7), 0.4f, 0.25f);
    } else if (is("ui_paytable_btn.ogg")) {
        t = make(0.5f);
        t->Noise(0, 0.3f, 0.4f, 2500, 0.08f);
        t->Bell(0.15f, Note(16), 0.3f, 0.2f);
    } else if (is("ui_spin_btn.ogg")) {
        t = make(0.45f);
        t->Tone(0, 0.4f, 300, 1200, 0.4f, Wave::Triangle, 0.01f);
        t->Noise(0, 0.35f, 0.2f, 3000, 0.05f);
    } else if (is("ui_stop_btn.ogg")) {
        t = make(0.3f);
        t->Thump(0, 0.8f);
        t->Tone(0, 0.15f, 700, 500, 0.2f, Wave::Square, 0.001f, 0.03f);
    } else if (is("ui_crowd_cheer_2.ogg")) {
        t = make(3.0f);
        t->Noise(0, 3.0f, 0.6f, 1800, 0.3f);
        for (int i = 0; i < 14; ++i) {
            // The latest start of 2.2 s plus 0.6 s of tone ends before the 3 s are over, so no
            // shout is cut off.
            const float at = t->rng().Uni() * 2.2f, f = 500 + t->rng().Uni() * 500;
            t->Tone(at, 0.6f, f, f * 1.5f, 0.08f, Wave::Saw, 0.1f);
        }
        for (int i = 0; i < 30; ++i)
            t->Noise(t->rng().Uni() * 2.5f, 0.03f, 0.4f, 5000, 0.001f, 0.006f);  // claps
    } else if (is("ui_level_up_congrats.ogg") || is("bonus_round_intro.ogg") || is("ls_bonus_intro.ogg")) {
        t = make(2.2f);
        Fanfare(*t, is("ls_bonus_intro.ogg") ? 5 : 0, 0.14f, 0.3f);
    } else if (is("bonus_round_outro.ogg") || is("ls_bonus_outro.ogg")) {
        t = make(3.0f);
        Fanfare(*t, 3, 0.18f, 0.3f);
        for (int i = 0; i < 20; ++i) t->Clink(1.2f + t->rng().Uni() * 1.2f, 0.15f);
    } else if (is("ui_coin_explosion_intro.ogg")) {
        t = make(0.9f);
        t->Noise(0, 0.4f, 0.5f, 2500, 0.002f, 0.1f);
        for (int i = 0; i < 18; ++i) t->Clink(0.05f + t->rng().Uni() * 0.7f, 0.3f);
    } else if (is("ui_coin_explosion_outro.ogg")) {
        t = make(1.2f);
        // Evenly spaced coins that get quieter, from 0.3 down to 0.025 for the last.
        for (int i = 0; i < 12; ++i) t->Clink(i * 0.08f, 0.3f * (1 - i / 12.f));
    } else if (is("ui_tap_locked_machine.ogg")) {
        t = make(0.35f);
        t->Tone(0, 0.3f, 600, 300, 0.5f, Wave::Sine, 0.005f, 0.08f);
    } else if (is("ui_double_up_pick_win.ogg")) {
        t = make(0.9f);
        // Rising fourths: 7, 12, 17, 22. The losing sound below steps down instead, and each of
        // its notes also sags by a semitone.
        for (int i = 0; i < 4; ++i) t->Bell(i * 0.08f, Note(7 + 5 * i), 0.35f, 0.3f);
    } else if (is("ui_double_up_pick_lose.ogg")) {
        t = make(1.1f);
        for (int i = 0; i < 3; ++i)
            t->Tone(i * 0.3f, 0.3f, Note(-5 - 2 * i), Note(-6 - 2 * i), 0.4f, Wave::Saw, 0.01f);
    } else if (is("bonus_round_wheel_spin.ogg") || is("bonus_round_spin_slow.ogg") ||
               is("bonus_round_spin_slow2.ogg")) {
        const float interval =
            is("bonus_round_wheel_spin.ogg") ? 0.06f : (is("bonus_round_spin_slow.ogg") ? 0.14f : 0.26f);
        t = make(is("bonus_round_wheel_spin.ogg") ? 4.0f : 1.6f);
        // Stops 0.05 s before the end so that the last click of 0.04 s still fits.
        for (float at = 0; at < t->seconds() - 0.05f; at += interval)
            t->Tone(at, 0.04f, 2200, 1500, 0.4f, Wave::Square, 0.0005f, 0.01f);
    } else if (is("bonus_round_bling.ogg")) {
        t = make(1.2f);
        // The remainder makes the notes leap about: the offsets are 0, 5, 10, 15, 3, 8, 13, 1.
        for (int i = 0; i < 8; ++i) t->Bell(i * 0.05f, Note(12 + (i * 5) % 17), 0.25f, 0.35f);
    } else if (is("ls_bonus_pick.ogg")) {
        t = make(0.6f);
        t->Tone(0, 0.08f, 300, 900, 0.5f, Wave::Sine, 0.001f);
        for (int i = 0; i < 4; ++i) t->Bell(0.05f + i * 0.05f, Note(19 + 3 * i), 0.2f, 0.2f);
    } else if (is("ls_bonus_round1_welcome.ogg") || is("ls_bonus_round2_welcome.ogg") ||
               is("ls_bonus_shamrocks_lucky.ogg") || is("ls_bonus_lucky_day.ogg")) {
        // Short jaunty phrases, one per line of the emcee.
        t = make(1.8f);
        // A number from 0 to 4 taken from the name. It both shifts the starting point in the
        // phrase and transposes it, so the names can sound different: 2 starts on 12 + 2 = 14.
        const int tr = static_cast<int>(seed % 5);
        const int phrase[] = {5, 9, 12, 14, 12, 9, 10, 12};
        for (int i = 0; i < 8; ++i) t->Pluck(i * 0.18f, Note(phrase[(i + tr) % 8] + tr), 0.4f, 0.25f);
        t->Tone(1.2f, 0.5f, Note(17 + tr), Note(17 + tr), 0.2f, Wave::Triangle, 0.02f, 0.2f);
    } else if (is("ls_bonus_go_to_rainbow.ogg")) {
        t = make(2.0f);
        t->Tone(0, 1.4f, Note(-12), Note(24), 0.3f, Wave::Triangle, 0.05f);
        for (int i = 0; i < 14; ++i) t->Bell(0.6f + i * 0.08f, Note(12 + (i % 7) * 2), 0.2f, 0.3f);
    } else if (is("ls_sym_shamrock.ogg")) {
        t = make(1.0f);
        // The comparison adds 1 from the fourth note on, giving 5, 7, 9, 12, 14, 16, which skips
        // the fourth of the D major scale.
        for (int i = 0; i < 6; ++i) t->Pluck(i * 0.06f, Note(5 + 2 * i + (i > 2)), 0.35f, 0.4f);
    } else if (is("ls_sym_leprechaun.ogg")) {
        t = make(0.9f);
        for (int i = 0; i < 4; ++i)
            t->Tone(i * 0.16f, 0.12f, Note(15 - i), Note(20 - i), 0.35f, Wave::Triangle, 0.01f);
    } else if (is("ls_sym_coin.ogg")) {
        t = make(0.7f);
        t->Clink(0, 0.6f);
        t->Clink(0.12f, 0.4f);
        t->Bell(0.05f, Note(24), 0.2f, 0.3f);
    } else if (is("ls_sym_seven.ogg")) {
        t = make(1.0f);
        for (int i = 0; i < 3; ++i) t->Bell(i * 0.15f, Note(12 + 4 * i), 0.35f, 0.35f);
    } else if (is("ls_sym_horseshoe.ogg")) {
        t = make(0.9f);
        t->Thump(0, 0.5f);
        t->Thump(0.15f, 0.4f);
        t->Bell(0.3f, Note(19), 0.3f, 0.4f);
    } else if (is("ls_sym_hat.ogg")) {
        t = make(0.6f);
        t->Tone(0, 0.15f, 200, 800, 0.5f, Wave::Sine, 0.001f);
        t->Bell(0.12f, Note(14), 0.3f, 0.25f);
    } else if (is("ls_sym_mushrooms.ogg")) {
        t = make(0.8f);
        t->Tone(0, 0.6f, 180, 520, 0.5f, Wave::Sine, 0.002f, 0.2f);
        t->Tone(0.25f, 0.4f, 260, 700, 0.3f, Wave::Sine, 0.002f, 0.15f);
    } else if (is("ls_sym_shoes.ogg")) {
        t = make(0.9f);
        for (int i = 0; i < 6; ++i) t->Noise(i * 0.12f, 0.05f, 0.6f, 3500, 0.001f, 0.012f);
    } else if (is("ls_sym_pipe.ogg")) {
        t = make(1.1f);
        const int tune[] = {12, 14, 17, 14, 12};
        for (int i = 0; i < 5; ++i)
            t->Tone(i * 0.18f, 0.22f, Note(tune[i]), Note(tune[i]), 0.3f, Wave::Triangle, 0.03f);
        t->Noise(0, 1.0f, 0.04f, 5000, 0.1f);
    } else if (is("ls_sym_gold_pot.ogg")) {
        t = make(1.2f);
        for (int i = 0; i < 20; ++i) t->Clink(i * 0.035f, 0.25f);
        t->Bell(0.5f, Note(17), 0.35f, 0.4f);
    } else if (is("ls_sym_free_spins.ogg")) {
        t = make(1.2f);
        t->Tone(0, 0.6f, 300, 1500, 0.3f, Wave::Triangle, 0.02f);
        for (int i = 0; i < 8; ++i) t->Bell(0.4f + i * 0.06f, Note(17 + 2 * i), 0.2f, 0.3f);
    } else {
        t = make(0.4f);  // Anything unnamed: a soft chime.
        t->Bell(0, Note(12), 0.3f, 0.2f);
    }
}

// Encodes the samples as one mono stream at variable bit rate. The result is false if the file
// cannot be opened, the encoder refuses the settings, or a write or the final close fails.
bool WriteOgg(const std::string& path, const std::vector<float>& pcm, std::uint32_t serial) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.25f) != 0) {
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "torvane-assetgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The mask keeps the serial within the positive range of an int.
    ogg_stream_init(&os, static_cast<int>(serial & 0x7FFFFFFF));
    ogg_packet hdr, hdrComm, hdrCode;
    vorbis_analysis_headerout(&vd, &vc, &hdr, &hdrComm, &hdrCode);
    ogg_stream_packetin(&os, &hdr);
    ogg_stream_packetin(&os, &hdrComm);
    ogg_stream_packetin(&os, &hdrCode);
    ogg_page og;
    bool ok = true;
    // Flushing forces the three header packets out now, since Vorbis audio must begin on a fresh
    // page.
    while (ogg_stream_flush(&os, &og)) {
        // A failed write only clears ok. Encoding goes on, so the loop still reaches its end and
        // the cleanup below runs.
        ok &= std::fwrite(og.header, 1, og.header_len, f) == static_cast<size_t>(og.header_len);
        ok &= std::fwrite(og.body, 1, og.body_len, f) == static_cast<size_t>(og.body_len);
    }
    size_t pos = 0;
    bool eos = false;
    // Feeds up to 1024 samples at a time. When none are left, a count of 0 tells the encoder that
    // the input is over; it then releases its last blocks, and the page marked as end of stream
    // stops the loop.
    while (!eos) {
        const size_t chunk = std::min<size_t>(1024, pcm.size() - pos);
        if (chunk == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
            std::memcpy(buffer[0], pcm.data() + pos, chunk * sizeof(float));
            vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
            pos += chunk;
        }
        // One chunk may yield no block or several, so each stage is drained before more samples go
        // in: blocks to packets, packets to pages, pages to the file.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    ok &= std::fwrite(og.header, 1, og.header_len, f) == static_cast<size_t>(og.header_len);
                    ok &= std::fwrite(og.body, 1, og.body_len, f) == static_cast<size_t>(og.body_len);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    // The info is cleared last because the encoder state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Buffered data may reach the disk only on closing, so a failure here counts as a failed
    // write.
    ok &= std::fclose(f) == 0;
    return ok;
}

}  // namespace

// The request name alone chooses the sound; outPath is just where it goes. A name without a recipe
// still gives a file with the fallback chime.
bool WriteSound(const std::string& requestName, bool loop, const std::string& outPath) {
    Track* t = nullptr;
    Synthesize(requestName, loop, t);
    // A peak of 0.8 leaves headroom, since lossy coding can push peaks above the input.
    t->Normalize(0.8f);
    const bool ok = WriteOgg(outPath, t->samples(), Hash(requestName));
    delete t;
    return ok;
}

}  // namespace gen
