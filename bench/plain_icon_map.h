/*
 * Copies an engine state's coefficients once, widened to long double, then moves a caller's point
 * one step per call, in place. The orbit lives with the caller; the map itself never changes.
 */
#pragma once

// The icon map in plain long double: the baseline the exact loops are
// measured against.

#include "engine_state.h"

namespace kvirla::bench {

struct PlainIconMap {
    long double lambda, alpha, beta, gamma, omega;
    int degree;

    explicit PlainIconMap(const EngineState& s)
        : lambda(s.Lambda), alpha(s.Alpha), beta(s.Beta), gamma(s.Gamma), omega(s.Omega),
          degree(s.Degree) {}

    void operator()(long double& px, long double& py) const {
        // Copied because px is overwritten before py is computed from the old x.
        const long double x = px, y = py;
        const long double modulus = x * x + y * y;
        long double u = x, v = y;
        for (int i = 0; i < degree - 1; ++i) {
            const long double nu = x * u - y * v;
            const long double nv = x * v + y * u;
            u = nu;
            v = nv;
        }
        const long double q = x * u - y * v;
        const long double m = (lambda + alpha * modulus) + beta * q;
        px = (m * x + gamma * u) - omega * y;
        py = (m * y - gamma * v) + omega * x;
    }
};

} // namespace kvirla::bench
