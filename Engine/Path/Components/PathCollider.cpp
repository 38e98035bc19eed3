/*
 * Decides from collision contacts whether the owner's body stands on path terrain, and ties it to
 * the path when it does. Started and persisted contacts both go through AttachTest, which tries
 * the landing sweep, then the downward probe, then the box test, and on success records the path
 * and makes the body static. A persisted contact that does not attach goes on to the side probes.
 * Results are left in public members such as onPath, collision and collisionResponse for game code
 * to read. Segment i runs from point i to point i + 1, so the tests need segments that are up to
 * date with the points.
 */
#include "Path/Components/PathCollider.h"

#include <cmath>
#include <limits>

#include "Core/Foundation/Transform.h"
#include "Core/GameObject.h"
#include "Events/EventDispatcher.h"
#include "Events/EventList.h"
#include "Path/Components/PathComponent.h"
#include "Physics/Collider.h"
#include "Physics/Ray.h"
#include "Physics/RigidBody.h"
#include "Physics/SpatialGrid.h"

namespace Orvax::Path {

using namespace Eventlist;

namespace {

// The z part of the 3D cross product: zero for parallel vectors, and its sign tells on which side
// of a the vector b lies.
float Cross(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

// Takes the bounds in either order; equal bounds hold nothing between them.
bool StrictlyBetween(float v, float a, float b) { return (a < v && v < b) || (b < v && v < a); }

// Where the moves from a to b crosses the segment from s0 to s1, strictly inside the segment.
bool CrossingOf(const glm::vec2& a, const glm::vec2& b, const glm::vec2& s0, const glm::vec2& s1, glm::vec2& at)
{
    // Solves a + move * t = s0 + side * s. A move from (0,5) to (0,-5) over the segment (-10,0) to
    // (10,0) gives denominator 200, t = 100 / 200 = 0.5 and s = 0.5, so the crossing is (0,0).
    const glm::vec2 move = b - a, side = s1 - s0;
    const float denominator = Cross(move, side);
    if (denominator == 0.0f)
        return false;
    const float t = Cross(s0 - a, side) / denominator;
    const float s = Cross(s0 - a, move) / denominator;
    // Written as a negated whole so that a NaN in t or s also counts as no crossing.
    if (!(t > 0.0f && t <= 1.0f && s > 0.0f && s < 1.0f))
        return false;
    at = a + move * t;
    // The height must change across the crossing, so a purely horizontal move is refused even when
    // it meets the segment.
    return StrictlyBetween(at.y, a.y, b.y);
}

// The level grid also spans the box of the path an object's path collider refers to.
bool PathBounds(GameObject* object, glm::vec4& box)
{
    const auto* collider = object ? object->GetComponent<PathCollider>() : nullptr;
    if (!collider || !collider->path)
        return false;
    const PathComponent& pc = *collider->path;
    box = {pc.minX, pc.minY, pc.maxX, pc.maxY};
    return true;
}

Math::Transform OwnTransform(const GameObject& owner)
{
    return {owner.GetPosition(), owner.GetRotation(), owner.GetScale()};
}

}  // namespace

// Hands over a plain function rather than this instance, so constructing more path colliders
// installs the same function again and nothing has to be undone per instance.
PathCollider::PathCollider() { Physics::SpatialGrid::SetExtraBounds(&PathBounds); }

void PathCollider::BeginPlay()
{
    // Without an owner or a physics collider no handler is registered, so such an object gets no
    // contact tests.
    GameObject* owner = GetParent();
    if (!owner || !owner->GetComponent<Physics::Collider>())
        return;
    using namespace Engine::Events;
    // A second BeginPlay replaces this collider's handlers rather than doubling them.
    Destroy();
    subscribe(owner, this, &PathCollider::OnCollisionStarted);
    subscribe(owner, this, &PathCollider::OnCollisionEnded);
    subscribe(owner, this, &PathCollider::OnCollisionPersisted);
}

void PathCollider::Destroy()
{
    using namespace Engine::Events;
    GameObject* owner = GetParent();
    // Only this collider's handlers: the owner's other components keep theirs.
    unsubscribe<OnCollisionStartedEvent>(owner, this);
    unsubscribe<OnCollisionEndedEvent>(owner, this);
    unsubscribe<OnCollisionPersistedEvent>(owner, this);
}

Physics::RigidBody* PathCollider::Body() const
{
    GameObject* owner = GetParent();
    return owner ? owner->GetComponent<Physics::RigidBody>() : nullptr;
}

glm::vec3 PathCollider::GetOffsetPnt() const
{
    const GameObject* owner = GetParent();
    if (!owner)
        return glm::vec3(0.0f);
    // Rotates the offset (0, -half) by the owner's rotation. At rotation 0 and scale y 100 the
    // answer lies 50 below the centre.
    const glm::vec3 p = owner->GetPosition();
    const float r = owner->GetRotation();
    const float half = owner->GetScale().y * 0.5f;
    return {p.x + std::sin(r) * half, p.y - std::cos(r) * half, 0.0f};
}

// False means a path was tested and the body does not stand on it. A body that is already static
// returns true before onPath is cleared, so an attached body keeps its state until game code
// releases it.
bool PathCollider::AttachTest(GameObject* other)
{
    GameObject* owner = GetParent();
    PathComponent* pc = other && owner ? other->GetComponent<PathComponent>() : nullptr;
    Physics::RigidBody* body = Body();
    if (!pc || !body || body->IsStatic)
        return true;  // nothing to test: no side probes either
    onPath = false;
    // Landing first: the standing tests would accept a body that has already sunk into the floor.
    if (!LandedThisFrame(pc, *body) && !checking(pc) && !CheckCollisionPathPlayer(pc))
        return false;
    // A blocked attach still reports standing, which keeps the side probes from running, but path
    // and the body stay as they were and onPath stays false.
    if (!attachBlocked) {
        path = pc;
        body->IsStatic = true;
        onPath = true;
    }
    return true;
}

void PathCollider::OnCollisionStarted(const OnCollisionStartedEvent& e) { AttachTest(e.other); }

void PathCollider::OnCollisionPersisted(const OnCollisionPersistedEvent& e)
{
    // AttachTest answers false only after finding the owner, its body and a PathComponent on the
    // other object, so ProbeSides can use all three without checking.
    if (!AttachTest(e.other))
        ProbeSides(e.other->GetComponent<PathComponent>());
}

void PathCollider::OnCollisionEnded(const OnCollisionEndedEvent&) {}

void PathCollider::ProbeSides(PathComponent* pc)
{
    // The targets one unit to each side give the probes their horizontal direction; the reach of
    // 60 units is applied to the answers below. A wall counts only when the body moves towards it.
    const glm::vec3 p = GetParent()->GetPosition();
    const glm::vec3 left = CheckPositionOnPath(p, true, pc, {p.x - 1.0f, p.y, p.z});
    const glm::vec3 right = CheckPositionOnPath(p, true, pc, {p.x + 1.0f, p.y, p.z});
    const glm::vec3 v = Body()->Velocity;
    if ((glm::length(p - right) < 60.0f && v.x > 0.0f) || (glm::length(p - left) < 60.0f && v.x < 0.0f)) {
        collision = true;
        // Mirrors the horizontal speed: a velocity of (5,-2,0) gives the response (-5,-2,0). The
        // body's own velocity is not touched here.
        collisionResponse = {-v.x, v.y, v.z};
    }
}

glm::vec3 PathCollider::CheckPositionOnPath(glm::vec3 origin, bool useTarget, PathComponent* pc, glm::vec3 target)
{
    bool hit = false;
    return CheckPositionOnPath(origin, useTarget, pc, target, hit);
}

glm::vec3 PathCollider::CheckPositionOnPath(glm::vec3 origin, bool useTarget, PathComponent* pc, glm::vec3 target,
                                            bool& hit)
{
    hit = false;
    if (!pc || pc->path.Size() <= 2)
        return glm::vec3(0.0f);
    const Path2D& geometry = pc->path;
    const glm::vec3 direction = useTarget ? target - origin : glm::vec3(0.0f, -1.0f, 0.0f);
    const Math::Ray ray;
    float bestT = std::numeric_limits<float>::infinity();
    glm::vec3 best(0.0f);
    // Joins consecutive points only, so the segment closing the path from the last point back to
    // the first is not probed.
    for (std::size_t i = 0; i + 1 < geometry.Size(); ++i) {
        const LineSegment2D segment(geometry.points[i], geometry.points[i + 1], false);
        glm::vec3 at;
        const float t = ray.RayCastLine(origin, direction, segment, at);
        // Keeps the smallest positive t; the negated comparison also drops NaN. On an equal t the
        // later segment wins, which decides the wall and ceiling flags at a shared corner.
        if (!(t > 0.0f) || t > bestT)
            continue;
        bestT = t;
        best = at;
        hit = true;
        onWall = geometry.segments[i].type == Wall;
        onCeiling = geometry.segments[i].type == Ceil;
    }
    return hit ? best : glm::vec3(kNoPath);
}

bool PathCollider::checking(PathComponent* pc)
{
    if (!pc || !GetParent())
        return false;
    const glm::vec3 p = GetParent()->GetPosition();
    bool hit = false;
    const glm::vec3 below = CheckPositionOnPath(p, false, pc, p, hit);
    // The flags describe this probe only if it hit something, since a miss leaves them from an
    // earlier one. That is why hit is tested first.
    if (!hit || onWall || onCeiling)
        return false;
    // The distance is measured from the centre. With scale y 100 a floor up to 110 below it
    // counts, which is 60 below the bottom edge of an unrotated box.
    return glm::length(below - p) < std::fabs(GetParent()->GetScale().y) + 10.0f;
}

bool PathCollider::InWedge(const PathComponent& pc, std::size_t i, const glm::vec3& p) const
{
    const Path2D& geometry = pc.path;
    // A lone segment has no next one: its own normal closes the wedge.
    const std::size_t next = i + 1 < geometry.segments.size() ? i + 1 : i;
    const glm::vec3& a = geometry.points[i];
    const glm::vec3& b = geometry.points[i + 1];
    LineSegment2D lineA(a, a + 100.0f * geometry.segments[i].normal, false);
    LineSegment2D lineB(b, b + 100.0f * geometry.segments[next].normal, false);
    // The line at b uses the next segment's normal, so it is the same line that opens the next
    // wedge. With <= on one side and > on the other, a point on it belongs to just one of the two
    // neighbours.
    return StaticPointToStaticLineSegment(p, &lineA) <= 0.0f && StaticPointToStaticLineSegment(p, &lineB) > 0.0f;
}

PathCollider::Landing PathCollider::LandThroughSegment(PathComponent* pc, std::size_t i, Physics::RigidBody& body)
{
    GameObject* owner = GetParent();
    const glm::vec3 p = owner->GetPosition();
    // The bottom offset is taken from the present rotation and applied to both the previous and
    // the current position, so the sweep follows the bottom midpoint through this frame's movement
    // alone.
    const glm::vec3 bottomOffset = GetOffsetPnt() - glm::vec3(p.x, p.y, 0.0f);
    const glm::vec2 from = glm::vec2(body.PreviousPosition + bottomOffset);
    const glm::vec2 to = glm::vec2(p + bottomOffset);
    const Path2D& geometry = pc->path;
    glm::vec2 crossing;
    if (!CrossingOf(from, to, glm::vec2(geometry.points[i]), glm::vec2(geometry.points[i + 1]), crossing) ||
        !InWedge(*pc, i, p))
        return Landing::None;
    const LineSegment2D& segment = geometry.segments[i];
    if (segment.type == Wall) {
        // A product by component: normal (-1,0,0) and velocity (5,-3,0) give (-5,0,0).
        collisionResponse = segment.normal * body.Velocity;
        collision = true;
        return Landing::Stopped;
    }
    // Stopped settles the frame without a landing. It lets a body rise through a floor from below
    // without being caught by it.
    if (segment.type == Ceil || body.Velocity.y > 0.0f)
        return Landing::Stopped;
    if (!attachBlocked) {
        // Moves the owner by the distance its bottom midpoint overshot: crossing at y 0 with the
        // bottom at y -5 lifts it by 5. Depth is kept.
        const glm::vec2 lift = crossing - to;
        owner->SetPosition({p.x + lift.x, p.y + lift.y, p.z});
    }
    return Landing::Landed;
}

bool PathCollider::LandedThisFrame(PathComponent* pc, Physics::RigidBody& body)
{
    for (std::size_t i = 0; i + 1 < pc->path.Size() && i < pc->path.segments.size(); ++i) {
        const Landing landing = LandThroughSegment(pc, i, body);
        // The first segment that gives a verdict ends the search, so a wall crossed earlier in
        // point order outranks a floor later on.
        if (landing != Landing::None)
            return landing == Landing::Landed;
    }
    return false;
}

bool PathCollider::CheckCollisionPathPlayer(PathComponent* pc)
{
    GameObject* owner = GetParent();
    if (!pc || !owner || pc->path.Size() == 0)
        return false;
    // Lowered once there is a path to test; the early return above leaves the last value standing.
    collision = false;
    const Path2D& geometry = pc->path;
    if (geometry.Size() == 1 || geometry.segments.empty())
        return false;
    Physics::RigidBody* body = Body();
    const glm::vec3 velocity = body ? body->Velocity : glm::vec3(0.0f);
    const Math::Ray ray;
    Array<std::size_t> closest;
    for (std::size_t i = 0; i + 1 < geometry.Size(); ++i) {
        if (body) {
            const Landing landing = LandThroughSegment(pc, i, *body);
            if (landing != Landing::None)
                return landing == Landing::Landed;
        }
        const glm::vec3 p = owner->GetPosition();
        glm::vec3 hit;
        // The direction passed is the whole segment, so limiting r to between 0 and 1 keeps the
        // hit between its two end points.
        const float r =
            ray.RayCastRect(geometry.points[i], geometry.points[i + 1] - geometry.points[i], OwnTransform(*owner), hit);
        if (!(r > 0.0f && r < 1.0f) || !InWedge(*pc, i, p))
            continue;
        // A segment met above the centre cannot be what the body stands on, and it ends the test
        // rather than just being skipped.
        if (hit.y > p.y)
            return false;
        const LineSegment2D& segment = geometry.segments[i];
        if (segment.type == Wall) {
            collisionResponse = segment.normal * velocity;
            collision = true;
            return false;
        }
        if (segment.type == Ceil)
            return false;
        // Filled at the first floor candidate and reused after that. A floor touching the box
        // counts only if it is among the segments closest to the centre.
        if (closest.empty())
            geometry.FindClosestSegmentFromPoint(p, closest);
        if (closest.contains(i))
            return true;
    }
    return false;
}

}  // namespace Orvax::Path
