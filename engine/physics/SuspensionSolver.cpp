/*
 * Two independent, stateless calculations over a body's wheels, each returning one value per input
 * in the same order. The first splits the mass by solving a 3x3 system built from wheel offsets;
 * the second builds an n by n system coupling the struts and solves it by elimination. Both fall
 * back to a simple result when their system cannot be solved.
 */
#include "engine/physics/SuspensionSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"

namespace engine {

std::vector<float> SuspensionSolver::SprungMasses(float total, Vector3 com, Quaternion rotation,
                                                  const std::vector<Vector3>& wheelPoints) {
    const size_t n = wheelPoints.size();
    // The equal split is the answer for a single wheel and the fallback for the failures below.
    std::vector<float> out(n, n ? total / static_cast<float>(n) : 0.0f);
    if (n < 2) return out;
    const Quaternion inv = Quaternion::Inverse(rotation);
    std::vector<double> xs(n), zs(n);
    // Each share is modelled as l0 + l1 * x + l2 * z, and g holds the sums that force the balance
    // conditions. With 1000 kg and wheels at z = 1 and z = -3, l0 = 625 and l2 = 125, giving 750
    // and 250 kg.
    double g[3][3] = {{static_cast<double>(n), 0, 0}, {0, 0, 0}, {0, 0, 0}};
    for (size_t i = 0; i < n; ++i) {
        Vector3 d = inv * (wheelPoints[i] - com);
        xs[i] = d.x;
        zs[i] = d.z;
        g[0][1] += d.x;
        g[0][2] += d.z;
        g[1][1] += d.x * d.x;
        g[1][2] += d.x * d.z;
        g[2][2] += d.z * d.z;
    }
    g[1][0] = g[0][1];
    g[2][0] = g[0][2];
    g[2][1] = g[1][2];
    // Wheels in one line leave one direction free: a touch of regularisation keeps it solvable.
    const double eps = 1e-9 * (1.0 + g[1][1] + g[2][2]);
    g[1][1] += eps;
    g[2][2] += eps;
    // Solve g * l = (M, 0, 0) by Cramer's rule.
    auto det3 = [](const double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const double d = det3(g);
    // Written as a negation so that NaN takes the fallback too.
    if (!(std::fabs(d) > 0.0)) return out;
    double l[3];
    for (int k = 0; k < 3; ++k) {
        double m[3][3];
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) m[r][c] = c == k ? (r == 0 ? total : 0.0) : g[r][c];
        }
        l[k] = det3(m) / d;
    }
    double sum = 0.0;
    std::vector<double> share(n);
    for (size_t i = 0; i < n; ++i) {
        // Clamping a negative share makes the sum exceed the total, so the shares are rescaled
        // below: -100, 600, 500 becomes 0, 545, 455 for 1000 kg.
        share[i] = std::max(0.0, l[0] + l[1] * xs[i] + l[2] * zs[i]);
        sum += share[i];
    }
    if (!(sum > 0.0)) return out;
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(share[i] / sum * total);
    return out;
}

std::vector<float> SuspensionSolver::Dampers(const btRigidBody& body, const std::vector<Strut>& struts,
                                             float dt) {
    const size_t n = struts.size();
    std::vector<float> force(n, 0.0f);
    if (n == 0) return force;
    const btVector3 com = body.getWorldTransform().getOrigin();
    const btScalar invMass = body.getInvMass();
    const btMatrix3x3& invInertia = body.getInvInertiaTensorWorld();
    std::vector<btVector3> r(n), a(n);
    for (size_t i = 0; i < n; ++i) {
        r[i] = ToBt(struts[i].point) - com;
        a[i] = ToBt(struts[i].axis);
    }
    // A = I + dt * C * K, b = C * closing.
    std::vector<double> m(n * n), b(n);
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            // Velocity at strut i caused by the spin that a unit impulse at strut j gives the
            // body; k adds the linear part and measures both along axis i.
            const btVector3 turn = (invInertia * r[j].cross(a[j])).cross(r[i]);
            const double k = invMass * a[i].dot(a[j]) + a[i].dot(turn);
            // For one strut through the centre of mass, with 500 kg, damper 5000 and dt 0.02, this
            // is 1 + 0.02 * 5000 * 0.002 = 1.2, so closing at 1 m/s yields about 4167 N instead of
            // 5000.
            m[i * n + j] = (i == j ? 1.0 : 0.0) + dt * struts[i].damper * k;
        }
        b[i] = static_cast<double>(struts[i].damper) * struts[i].closing;
    }
    // Gaussian elimination with partial pivoting (a handful of wheels).
    std::vector<size_t> row(n);
    // Pivoting swaps entries of this table, leaving the rows of m and b in place; every later
    // access must go through it.
    for (size_t i = 0; i < n; ++i) row[i] = i;
    for (size_t col = 0; col < n; ++col) {
        size_t best = col;
        for (size_t k = col + 1; k < n; ++k) {
            if (std::fabs(m[row[k] * n + col]) > std::fabs(m[row[best] * n + col])) best = k;
        }
        std::swap(row[col], row[best]);
        const double pivot = m[row[col] * n + col];
        // A vanishing or NaN pivot gives up with all forces still zero.
        if (!(std::fabs(pivot) > 1e-12)) return force;
        for (size_t k = col + 1; k < n; ++k) {
            const double f = m[row[k] * n + col] / pivot;
            for (size_t j = col; j < n; ++j) m[row[k] * n + j] -= f * m[row[col] * n + j];
            b[row[k]] -= f * b[row[col]];
        }
    }
    std::vector<double> x(n);
    // Back substitution runs from the last unknown, since each row needs the ones after it.
    for (size_t i = n; i-- > 0;) {
        double sum = b[row[i]];
        for (size_t j = i + 1; j < n; ++j) sum -= m[row[i] * n + j] * x[j];
        x[i] = sum / m[row[i] * n + i];
    }
    for (size_t i = 0; i < n; ++i) force[i] = std::isfinite(x[i]) ? static_cast<float>(x[i]) : 0.0f;
    return force;
}

}  // namespace engine
