// The trigger pass answers convex pairs with a yes/no GJK test instead of Bullet's contact points.
// Both must agree on which poses overlap, or enters and exits would move with the change.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BulletTypes.h"
#include "engine/physics/TriggerOverlap.h"
#include "tests/engine/physics/PhysicsHarness.h"

namespace kd::test {
namespace {

// Bullet's contact-point answer: the deepest point's distance, or +inf when it reports none.
struct Deepest : btCollisionWorld::ContactResultCallback {
    btScalar distance = SIMD_INFINITY;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*, int, int) override {
        distance = std::min(distance, cp.getDistance());
        return 0;
    }
};

TEST(TriggerOverlapTest, TheYesNoAnswerMatchesBulletsContactsOverATableOfPoses) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);

    struct Shape {
        std::string name;
        std::unique_ptr<btCollisionShape> shape;
    };
    std::vector<Shape> movers;
    movers.push_back({"capsule", MakeCapsule(0.3f, 1.8f)});
    movers.push_back({"sphere", std::make_unique<btSphereShape>(0.5f)});
    movers.push_back({"box", std::make_unique<btBoxShape>(btVector3(0.4f, 0.6f, 0.3f))});
    btBoxShape trigger(btVector3(1, 1, 1));
    const btQuaternion turns[] = {btQuaternion::getIdentity(), btQuaternion(btVector3(0, 1, 0), 0.7f),
                                  btQuaternion(btVector3(1, 0.3f, 0.2f).normalized(), 0.9f)};
    // Rays out from the trigger's centre: through a face, an edge, a corner, and a skewed one.
    const btVector3 directions[] = {{1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0.3f, -1, 0.6f}, {0, 1, 0}};

    int yes = 0, no = 0, compared = 0;
    for (const Shape& m : movers) {
        for (const btQuaternion& turn : turns) {
            for (const btVector3& d : directions) {
                for (float s = 0; s <= 3.0f; s += 0.05f) {
                    const btTransform tt(turn, btVector3(3, 1, -2));
                    const btTransform tm(btQuaternion(btVector3(0, 0, 1), s), tt.getOrigin() + d.normalized() * s);
                    btCollisionObject a, b;
                    a.setCollisionShape(&trigger);
                    a.setWorldTransform(tt);
                    b.setCollisionShape(m.shape.get());
                    b.setWorldTransform(tm);
                    Deepest reference;
                    world.contactPairTest(&a, &b, reference);
                    // Right at the surface the two answers may round differently.
                    if (std::fabs(reference.distance) < 0.005f) continue;
                    bool decided = false;
                    const bool overlap =
                        ConvexOverlap(&trigger, tt, static_cast<const btConvexShape*>(m.shape.get()), tm, decided);
                    ASSERT_TRUE(decided) << m.name << " at " << s;
                    EXPECT_EQ(overlap, reference.distance <= 0)
                        << m.name << " along (" << d.x() << ", " << d.y() << ", " << d.z() << ") at " << s << ": Bullet's distance "
                        << reference.distance;
                    ++compared;
                    (overlap ? yes : no)++;
                }
            }
        }
    }
    // The table must cross the boundary many times, not sit on one side of it.
    EXPECT_GT(compared, 2500);
    EXPECT_GT(yes, 600);
    EXPECT_GT(no, 600);
}

}  // namespace
}  // namespace kd::test
