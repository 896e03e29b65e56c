/*
 * Simulates and draws a node's particles on the CPU. Once the node enters a running scene,
 * update() spawns particles at the emission rate, ages and moves the living ones and drops the
 * dead, and draw() turns the rest into one batch of textured quads. Particles keep their own
 * positions and rates of change, fixed at birth, so later changes to speed, size or colour
 * settings affect new particles only, while gravity acts on all of them.
 */
#include "platform/engine/ParticleSystem.h"

#include "platform/engine/Director.h"
#include "platform/engine/Renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

ParticleSystem* ParticleSystem::create(int totalParticles) {
    return createAutoreleased<ParticleSystem>(totalParticles);
}

bool ParticleSystem::init(int totalParticles) {
    m_anchor = Vec2(0, 0);
    setTotalParticles(totalParticles);
    setTexture(TextureCache::instance().dotTexture());
    return true;
}

ParticleSystem::~ParticleSystem() = default;

// At 12 flakes a second living at most 50 s (40 + 10), about 600 are alive at once, which is what
// the slots allow. The spawn line is centred and varies by half the width, so it spans the window,
// 8 units above its top.
ParticleSystem* ParticleSystem::createSnow() {
    ParticleSystem* p = create(600);
    if (!p) return nullptr;
    Size win = Director::instance().getWinSize();
    p->setPosition(win.width / 2, win.height + 8);
    p->setPosVar(Vec2(win.width / 2, 0));
    p->setDuration(kDurationInfinity);
    p->setGravity(Vec2(0, -2));
    p->setAngle(-90);
    p->setAngleVar(8);
    p->setSpeed(12);
    p->setSpeedVar(4);
    p->setLife(40);
    p->setLifeVar(10);
    p->setStartSize(9);
    p->setStartSizeVar(4);
    p->setEndSize(-1);
    p->setStartColor(Color4F(1, 1, 1, 0.9f));
    p->setStartColorVar(Color4F(0, 0, 0, 0.1f));
    p->setEndColor(Color4F(1, 1, 1, 0.2f));
    p->setEmissionRate(12);
    return p;
}

ParticleSystem* ParticleSystem::createRain() {
    ParticleSystem* p = create(900);
    if (!p) return nullptr;
    Size win = Director::instance().getWinSize();
    p->setPosition(win.width / 2, win.height + 8);
    p->setPosVar(Vec2(win.width / 2, 0));
    p->setDuration(kDurationInfinity);
    // The sideways pull turns the drops: at -92 degrees and speed 140 they start about 5 units a
    // second to the left, and 8 a second of gravity swings them right after roughly 0.6 s.
    p->setGravity(Vec2(8, -12));
    p->setAngle(-92);
    p->setAngleVar(4);
    p->setSpeed(140);
    p->setSpeedVar(25);
    p->setLife(5);
    p->setLifeVar(0);
    p->setStartSize(4);
    p->setStartSizeVar(2);
    p->setEndSize(-1);
    p->setStartColor(Color4F(0.75f, 0.8f, 1.0f, 1.0f));
    p->setEndColor(Color4F(0.75f, 0.8f, 1.0f, 0.6f));
    p->setEmissionRate(25);
    return p;
}

void ParticleSystem::setTotalParticles(int n) {
    m_total = std::max(0, n);
    // Shrinking drops the particles at the end of the vector at once. The reserve below lets
    // update() fill every slot without reallocating.
    if (static_cast<int>(m_particles.size()) > m_total) m_particles.resize(static_cast<size_t>(m_total));
    m_particles.reserve(static_cast<size_t>(m_total));
}

void ParticleSystem::setTexture(Texture* texture) {
    m_texture = texture;
}

void ParticleSystem::stopSystem() {
    // Only emission ends here; living particles keep moving until their time runs out.
    m_active = false;
    m_elapsed = m_duration;
    m_emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0;
    m_particles.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Without this, update() would not be called each frame.
    scheduleUpdate();
}

// Returns a value from -1 to 1. The state must never be zero, since xorshift would then stay at
// zero; setRandomSeed() replaces a zero seed for this reason.
float ParticleSystem::random11() {
    // xorshift32: the emitter's own stream, so the game's random sequence is untouched.
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 17;
    m_rng ^= m_rng << 5;
    return static_cast<float>(m_rng) / 2147483648.0f - 1.0f;
}

void ParticleSystem::addParticle() {
    Particle p;
    // The lower bound keeps the divisions by timeToLive below finite.
    p.timeToLive = std::max(0.0001f, m_life + m_lifeVar * random11());
    p.pos = Vec2(m_source.x + m_posVar.x * random11(), m_source.y + m_posVar.y * random11());
    float a = (m_angle + m_angleVar * random11()) * kPi / 180.0f;
    float s = m_speed + m_speedVar * random11();
    p.dir = Vec2(std::cos(a) * s, std::sin(a) * s);
    float start = std::max(0.0f, m_startSize + m_startSizeVar * random11());
    p.size = start;
    // A negative end size copies this particle's own randomised start, so deltaSize is 0 and it
    // keeps its size for life.
    float end = m_endSize < 0 ? start : std::max(0.0f, m_endSize + m_endSizeVar * random11());
    p.deltaSize = (end - start) / p.timeToLive;
    float spin0 = m_startSpin + m_startSpinVar * random11();
    float spin1 = m_endSpin + m_endSpinVar * random11();
    p.rotation = spin0;
    p.deltaRotation = (spin1 - spin0) / p.timeToLive;
    auto ch = [this](float v, float var) { return std::clamp(v + var * random11(), 0.0f, 1.0f); };
    Color4F c0(ch(m_startColor.r, m_startColorVar.r), ch(m_startColor.g, m_startColorVar.g),
               ch(m_startColor.b, m_startColorVar.b), ch(m_startColor.a, m_startColorVar.a));
    Color4F c1(ch(m_endColor.r, m_endColorVar.r), ch(m_endColor.g, m_endColorVar.g),
               ch(m_endColor.b, m_endColorVar.b), ch(m_endColor.a, m_endColorVar.a));
    p.color = c0;
    p.deltaColor = Color4F((c1.r - c0.r) / p.timeToLive, (c1.g - c0.g) / p.timeToLive,
                           (c1.b - c0.b) / p.timeToLive, (c1.a - c0.a) / p.timeToLive);
    m_particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (m_active && m_emissionRate > 0) {
        float rate = 1.0f / m_emissionRate;
        // Time is not saved up while all slots are taken, so a freed slot does not set off a
        // burst.
        if (static_cast<int>(m_particles.size()) < m_total) m_emitCounter += dt;
        // Leftover time carries over: at 25 a second the interval is 0.04 s, so a 0.1 s frame
        // emits two and keeps 0.02 s.
        while (static_cast<int>(m_particles.size()) < m_total && m_emitCounter > rate) {
            addParticle();
            m_emitCounter -= rate;
        }
        m_elapsed += dt;
        if (m_duration >= 0 && m_elapsed > m_duration) stopSystem();
    }
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which avoids shifting the vector but does not keep
            // order. The index stays put because the moved particle has not been updated yet.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        // Here dir is a velocity, not a unit vector; gravity changes it before the position uses
        // it.
        p.dir += m_gravity * dt;
        p.pos += p.dir * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        ++i;
    }
}

void ParticleSystem::draw(Renderer& renderer) {
    if (m_particles.empty() || !m_texture) return;
    // The buffers keep their capacity between calls, so drawing seldom allocates.
    static thread_local std::vector<Vertex> v;
    static thread_local std::vector<int> idx;
    v.clear();
    idx.clear();
    const float op = getDisplayedOpacity() / 255.0f;
    const Color3B tint = getDisplayedColor();
    for (const Particle& p : m_particles) {
        float h = p.size * 0.5f;
        if (h <= 0) continue;
        Color4F c = p.color;
        Color4B cb =
            Color4F(c.r * tint.r / 255.0f, c.g * tint.g / 255.0f, c.b * tint.b / 255.0f, c.a * op).toBytes();
        if (cb.a == 0) continue;
        float rad = -p.rotation * kPi / 180.0f;  // clockwise degrees
        // Both terms already include the half size. With size 8 and no rotation, cs is 4 and sn is
        // 0, giving corners (-4,-4), (4,-4), (4,4) and (-4,4).
        float cs = std::cos(rad) * h, sn = std::sin(rad) * h;
        Vec2 corners[4] = {Vec2(-cs + sn, -sn - cs), Vec2(cs + sn, sn - cs), Vec2(cs - sn, sn + cs),
                           Vec2(-cs - sn, -sn + cs)};
        static const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        int base = static_cast<int>(v.size());
        for (int k = 0; k < 4; ++k)
            v.push_back(Vertex{m_worldTransform.apply(p.pos + corners[k]), cb, uv[k]});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    renderer.drawTriangles(m_texture.get(), v, idx);
}

}  // namespace eng
