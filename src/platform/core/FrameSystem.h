#pragma once

namespace eng {

// An engine service that takes part in the frame (input, physics, tweens, drawing).
// Systems are called in ascending Order() at each of their moments; see World::Frame.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual int Order() const { return 0; }

    virtual void BeginFrame() {}              // read input for this frame
    virtual void PhysicsStep(float /*dt*/) {} // advance the simulation one fixed step
    virtual void AfterPhysicsStep() {}        // deliver the step's buffered contact events
    virtual void AfterLateUpdate() {}         // tweens and other late animation
    virtual void Render() {}                  // draw the frame
    virtual void EndFrame() {}
    // The world is about to destroy every object (World::Reset, scene replaced).
    virtual void OnWorldCleared() {}
};

} // namespace eng
