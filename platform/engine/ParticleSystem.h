// Point particle emitters. Particles live in the emitter's own space (the node's transform
// moves, scales and turns all of them); each gets a life, a direction and speed, a spin and
// a colour that goes from its start to its end colour over its life.
#pragma once

#include "platform/engine/Node.h"
#include "platform/engine/Texture.h"

#include <cstdint>
#include <vector>

namespace eng {

class ParticleSystem : public Node {
public:
    static constexpr float kDurationInfinity = -1.0f;
    // An emitter with `totalParticles` slots and neutral settings (set the rest).
    static ParticleSystem* create(int totalParticles);
    // Snow: slow flakes drifting down from a line across the top of the window.
    static ParticleSystem* createSnow();
    // Rain: fast drops falling from a line across the top of the window.
    static ParticleSystem* createRain();
    bool init(int totalParticles);
    using Node::init;
    ~ParticleSystem() override;

    void setTotalParticles(int n);
    int getTotalParticles() const { return m_total; }
    void setDuration(float d) { m_duration = d; }
    float getDuration() const { return m_duration; }
    void setLife(float v) { m_life = v; }
    float getLife() const { return m_life; }
    void setLifeVar(float v) { m_lifeVar = v; }
    float getLifeVar() const { return m_lifeVar; }
    void setGravity(const Vec2& g) { m_gravity = g; }
    const Vec2& getGravity() const { return m_gravity; }
    void setSpeed(float v) { m_speed = v; }
    float getSpeed() const { return m_speed; }
    void setSpeedVar(float v) { m_speedVar = v; }
    float getSpeedVar() const { return m_speedVar; }
    // Emission direction in degrees (0 = right, 90 = up).
    void setAngle(float v) { m_angle = v; }
    float getAngle() const { return m_angle; }
    void setAngleVar(float v) { m_angleVar = v; }
    float getAngleVar() const { return m_angleVar; }
    // Spawn area: particles start at the emitter position +- this variance.
    void setPosVar(const Vec2& v) { m_posVar = v; }
    const Vec2& getPosVar() const { return m_posVar; }
    void setSourcePosition(const Vec2& p) { m_source = p; }
    const Vec2& getSourcePosition() const { return m_source; }
    void setStartSize(float v) { m_startSize = v; }
    float getStartSize() const { return m_startSize; }
    void setStartSizeVar(float v) { m_startSizeVar = v; }
    float getStartSizeVar() const { return m_startSizeVar; }
    // Negative: the end size equals the start size.
    void setEndSize(float v) { m_endSize = v; }
    float getEndSize() const { return m_endSize; }
    void setEndSizeVar(float v) { m_endSizeVar = v; }
    float getEndSizeVar() const { return m_endSizeVar; }
    void setStartSpin(float v) { m_startSpin = v; }
    float getStartSpin() const { return m_startSpin; }
    void setStartSpinVar(float v) { m_startSpinVar = v; }
    float getStartSpinVar() const { return m_startSpinVar; }
    void setEndSpin(float v) { m_endSpin = v; }
    float getEndSpin() const { return m_endSpin; }
    void setEndSpinVar(float v) { m_endSpinVar = v; }
    float getEndSpinVar() const { return m_endSpinVar; }
    void setStartColor(const Color4F& c) { m_startColor = c; }
    const Color4F& getStartColor() const { return m_startColor; }
    void setStartColorVar(const Color4F& c) { m_startColorVar = c; }
    const Color4F& getStartColorVar() const { return m_startColorVar; }
    void setEndColor(const Color4F& c) { m_endColor = c; }
    const Color4F& getEndColor() const { return m_endColor; }
    void setEndColorVar(const Color4F& c) { m_endColorVar = c; }
    const Color4F& getEndColorVar() const { return m_endColorVar; }
    // Particles per second.
    void setEmissionRate(float v) { m_emissionRate = v; }
    float getEmissionRate() const { return m_emissionRate; }
    void setTexture(Texture* texture);
    Texture* getTexture() const { return m_texture.get(); }
    // Seed of the emitter's own random numbers (the engine never draws from std::rand).
    void setRandomSeed(uint32_t seed) { m_rng = seed ? seed : 1u; }

    void stopSystem();
    void resetSystem();
    bool isActive() const { return m_active; }
    int getParticleCount() const { return static_cast<int>(m_particles.size()); }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer) override;

private:
    struct Particle {
        Vec2 pos, dir;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        Color4F color, deltaColor;
        float timeToLive = 0;
    };
    float random11();
    void addParticle();

    int m_total = 0;
    float m_duration = kDurationInfinity;
    float m_elapsed = 0;
    float m_emitCounter = 0;
    bool m_active = true;
    float m_life = 1, m_lifeVar = 0;
    Vec2 m_gravity;
    float m_speed = 0, m_speedVar = 0;
    float m_angle = 90, m_angleVar = 0;
    Vec2 m_posVar;
    Vec2 m_source;
    float m_startSize = 8, m_startSizeVar = 0, m_endSize = -1, m_endSizeVar = 0;
    float m_startSpin = 0, m_startSpinVar = 0, m_endSpin = 0, m_endSpinVar = 0;
    Color4F m_startColor, m_startColorVar{0, 0, 0, 0}, m_endColor, m_endColorVar{0, 0, 0, 0};
    float m_emissionRate = 10;
    RefPtr<Texture> m_texture;
    uint32_t m_rng = 0x2545F491u;
    std::vector<Particle> m_particles;
};

}  // namespace eng
