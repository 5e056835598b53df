#pragma once
// Easing curves: t in [0, 1] to progress in [0, 1].

namespace engine {

enum class Ease { Linear, QuadOut };

inline float applyEase(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::QuadOut:
            return t * (2 - t);
    }
    return t;
}

}  // namespace engine
