/*
 * Plays one clip, or two during a cross-fade, onto an object's transforms and component fields.
 * Start binds a clip's curves to entries in a target list shared by both layers, so one index
 * means the same property in either. Advance then moves time and returns root motion without
 * touching the pose, and Apply samples the layers, blends them and writes the result. `base_` runs
 * parallel to the target list and stands in for whichever clip does not drive a target. Objects
 * and components are held as handles and resolved on each read and write, so one destroyed during
 * play is skipped.
 */
#include "engine/anim/ClipMixer.h"

#include <cmath>

#include "engine/core/Log.h"

namespace kd {

namespace {

// Zero marks a kind that cannot be animated; Bind refuses such fields.
int ChannelsOf(Kind kind) {
    switch (kind) {
        case Kind::Bool:
        case Kind::Int:
        case Kind::Float: return 1;
        case Kind::Vec2: return 2;
        case Kind::Vec3: return 3;
        case Kind::Vec4:
        case Kind::Color: return 4;
        default: return 0;
    }
}

// Where a clip on an unwrapped time `t` has its root: whole loops add the clip's end-to-start
// displacement, so a walk cycle keeps walking instead of snapping back every loop.
Vec3 UnwrappedRoot(const AnimationClip& clip, float t, bool loop) {
    // A clip without length has no loops to count, and dividing by it must be avoided.
    if (!loop || clip.length <= 0) return clip.RootPosition(Mathf::Clamp(t, 0.0f, clip.length));
    // For a clip of length 1 whose root goes evenly from z 0 to 1.4, t = 2.5 gives 2 loops and 0.7
    // + 2.8 = 3.5. Floor also suits backward play: t = -0.25 gives -1 loop and 1.05 - 1.4 = -0.35.
    const float loops = std::floor(t / clip.length);
    const Vec3 perLoop = clip.RootPosition(clip.length) - clip.RootPosition(0);
    return clip.RootPosition(t - loops * clip.length) + perLoop * loops;
}

}  // namespace

void ClipMixer::SetRoot(GameObject* root, const Component* owner) {
    root_ = root ? root->GetHandle() : Handle{};
    owner_ = owner;
}

void ClipMixer::Start(std::shared_ptr<const AnimationClip> clip, float speed, bool loop, float fade) {
    Layer next;
    next.clip = std::move(clip);
    next.speed = speed;
    next.loop = loop;
    // Starting at 0 would leave a non-looping backward clip finished before it showed anything.
    // Its normalised time therefore runs from 1 down to 0.
    if (speed < 0 && !loop && next.clip) next.elapsed = next.time = next.clip->length;  // backwards from the end
    Bind(next);
    // With nothing playing there is nothing to fade from, so the first Start after a Stop switches
    // at once whatever `fade` says.
    if (fade > 0 && active_) {
        // A fade interrupting a fade starts from whatever is on screen now.
        prev_ = std::move(cur_);
        // The layer that was current becomes the outgoing one and keeps advancing; an older
        // outgoing layer is dropped, as at most two are kept.
        hasPrev_ = true;
        fade_ = 0;
        fadeDuration_ = fade;
        // Looks the outgoing clip's paths up again in the present hierarchy. This may add targets,
        // so `base_` is read only after both layers are bound.
        Bind(prev_);
        base_.resize(targets_.size());
        // Takes the live value of every target at the start of the fade, for Apply to use where
        // only one of the two clips has a curve.
        for (size_t i = 0; i < targets_.size(); ++i) Read(targets_[i], base_[i]);
    } else {
        hasPrev_ = false;
        prev_ = Layer{};
    }
    cur_ = std::move(next);
    active_ = true;
}

void ClipMixer::Stop() {
    active_ = false;
    hasPrev_ = false;
    cur_ = Layer{};
    prev_ = Layer{};
}

float ClipMixer::NormalizedTime() const {
    // With no clip or no length the state counts as played through, so an exit time of up to 1
    // holds at once instead of never.
    if (!cur_.clip || cur_.clip->length <= 0) return 1.0f;
    return cur_.elapsed / cur_.clip->length;
}

bool ClipMixer::Finished() const {
    if (!active_ || cur_.loop) return false;
    if (!cur_.clip || cur_.clip->length <= 0) return true;
    // Backward play ends at 0 rather than at the clip's length.
    return cur_.speed >= 0 ? cur_.elapsed >= cur_.clip->length : cur_.elapsed <= 0;
}

Vec3 ClipMixer::Step(Layer& layer, float dt) const {
    if (!layer.clip) return Vec3::Zero();
    const AnimationClip& clip = *layer.clip;
    const float before = layer.elapsed;
    // `elapsed` stays unwrapped for loops, because root motion and normalised time need the whole
    // count; `time` is the wrapped position used to sample curves.
    float after = before + dt * layer.speed;
    if (!layer.loop) after = Mathf::Clamp(after, 0.0f, clip.length);
    layer.elapsed = after;
    layer.time = layer.loop ? Mathf::Repeat(after, clip.length) : after;
    if (clip.RootMotionCurve() < 0) return Vec3::Zero();
    // Subtracting unwrapped positions keeps a step across the loop point whole. With length 1 and
    // an even stride of 1.4, going from 0.9 to 1.1 gives 1.54 - 1.26 = 0.28, where wrapped
    // positions would give 0.14 - 1.26 = -1.12.
    return UnwrappedRoot(clip, after, layer.loop) - UnwrappedRoot(clip, before, layer.loop);
}

Vec3 ClipMixer::Advance(float dt) {
    if (!active_) return Vec3::Zero();
    Vec3 motion = Step(cur_, dt);
    if (hasPrev_) {
        const Vec3 prevMotion = Step(prev_, dt);
        // The absolute value lets a fade complete during backward play too. Animator passes `dt`
        // already multiplied by its speed, so at speed 2 a 0.25 s fade takes 0.125 s, and at speed
        // 0 it stands still.
        fade_ += dt < 0 ? -dt : dt;
        const float w = fadeDuration_ > 0 ? Mathf::Clamp01(fade_ / fadeDuration_) : 1.0f;
        // Root motion uses the same weight as the pose, so the object's pace changes over together
        // with its stride.
        motion = Vec3::LerpUnclamped(prevMotion, motion, w);
    }
    return motion;
}

// Fills `values` and `has`, both indexed like `targets_`; `has` marks the targets this clip
// drives. If two curves of a clip share a target, the later one wins.
void ClipMixer::Sample(const Layer& layer, std::vector<Value>& values, std::vector<char>& has) const {
    values.assign(targets_.size(), Value{});
    has.assign(targets_.size(), 0);
    if (!layer.clip) return;
    const auto& curves = layer.clip->curves;
    for (size_t c = 0; c < curves.size() && c < layer.targets.size(); ++c) {
        const int t = layer.targets[c];
        if (t < 0) continue;
        float v[4];
        curves[c].Sample(layer.time, v);
        Value& out = values[t];
        if (curves[c].property == CurveProperty::Rotation) {
            // Keys are interpolated as Euler angles; the conversion happens after sampling, so
            // that blending between clips can work on quaternions.
            const Quat q = Quat::Euler(v[0], v[1], v[2]);
            out = {q.x, q.y, q.z, q.w};
        } else {
            out = {v[0], v[1], v[2], v[3]};
            // A colour keyed as RGB keeps the alpha the target has.
            if (curves[c].channels == 3 && targets_[t].field && targets_[t].field->type->kind == Kind::Color) {
                Value live;
                if (Read(targets_[t], live)) out[3] = live[3];
            }
        }
        has[t] = 1;
    }
}

void ClipMixer::Apply() {
    if (!active_) return;
    Sample(cur_, curValues_, curHas_);
    if (!hasPrev_) {
        // Targets the clip does not drive are left alone and keep the last value written to them.
        for (size_t i = 0; i < targets_.size(); ++i)
            if (curHas_[i]) Write(targets_[i], curValues_[i]);
        return;
    }
    Sample(prev_, prevValues_, prevHas_);
    const float w = fadeDuration_ > 0 ? Mathf::Clamp01(fade_ / fadeDuration_) : 1.0f;
    for (size_t i = 0; i < targets_.size(); ++i) {
        if (!curHas_[i] && !prevHas_[i]) continue;
        // A target driven by one clip only blends with its value from the start of the fade. If
        // just the incoming clip keys an alpha to 1 and the base was 0.2, a weight of 0.25 gives
        // 0.2 + 0.8 * 0.25 = 0.4.
        const Value& a = prevHas_[i] ? prevValues_[i] : base_[i];
        const Value& b = curHas_[i] ? curValues_[i] : base_[i];
        Value v;
        if (targets_[i].property == CurveProperty::Rotation) {
            const Quat q = Quat::Slerp({a[0], a[1], a[2], a[3]}, {b[0], b[1], b[2], b[3]}, w);
            v = {q.x, q.y, q.z, q.w};
        } else {
            for (int k = 0; k < 4; ++k) v[k] = a[k] + (b[k] - a[k]) * w;
        }
        Write(targets_[i], v);
    }
    // The outgoing layer is dropped only after a write at full weight, which brings targets that
    // it alone drove to their base value.
    if (w >= 1.0f) {
        hasPrev_ = false;
        prev_ = Layer{};
    }
}

// Entries are appended and never moved, so the indices stored in a layer stay valid as other clips
// are bound. `base_` must grow in the same step to stay parallel.
int ClipMixer::FindOrAddTarget(const Target& t) {
    for (size_t i = 0; i < targets_.size(); ++i) {
        const Target& o = targets_[i];
        if (o.object == t.object && o.property == t.property && o.component == t.component && o.field == t.field)
            return static_cast<int>(i);
    }
    targets_.push_back(t);
    Value v{};
    Read(t, v);
    base_.push_back(v);
    return static_cast<int>(targets_.size() - 1);
}

// Adds exactly one entry per curve, -1 for a curve that is not bound, so `targets[c]` always
// belongs to `curves[c]`. A curve with a problem is reported once and skipped while the rest of
// the clip plays.
void ClipMixer::Bind(Layer& layer) {
    layer.targets.clear();
    if (!layer.clip) return;
    auto* root = static_cast<GameObject*>(Object::Resolve(root_));
    const std::string who = owner_ ? owner_->Describe() : std::string("animation");
    for (const AnimationCurve& curve : layer.clip->curves) {
        int index = -1;
        // Decided by the clip's flag alone, so the curve stays unbound even on an Animator that
        // does not apply root motion.
        const bool isRootMotion = layer.clip->rootMotion && curve.path.empty() && curve.property == CurveProperty::Position;
        GameObject* object = root ? root->Find(curve.path) : nullptr;
        std::string problem;
        if (isRootMotion) {
            // Motion, not pose: never bound.
        } else if (!object) {
            problem = "no object \"" + curve.path + "\" under " + (root ? root->name : std::string("(none)"));
        } else if (curve.property != CurveProperty::Field) {
            index = FindOrAddTarget({object->GetHandle(), curve.property, {}, nullptr});
        } else if (Component* c = object->GetComponent(curve.component); !c) {
            problem = "no " + curve.component + " on " + object->Path();
        } else if (const FieldInfo* f = c->Info() ? c->Info()->FindField(curve.field) : nullptr; !f || f->isStatic) {
            // Static fields are refused as well, since targets are addressed through a component
            // instance.
            problem = curve.component + " has no field \"" + curve.field + "\"";
        } else if (const int n = ChannelsOf(f->type->kind); n == 0 || (n != curve.channels && !(f->type->kind == Kind::Color && curve.channels == 3))) {
            // The channel count must match the field exactly, except that a colour also accepts
            // three values and then keeps its alpha.
            problem = curve.component + "." + curve.field + " (" + f->type->name + ") cannot take " +
                      std::to_string(curve.channels) + " value(s) per key";
        } else {
            index = FindOrAddTarget({object->GetHandle(), CurveProperty::Field, c->GetHandle(), f});
        }
        if (!problem.empty()) {
            const std::string line = "authoring fault: " + who + ": clip \"" + layer.clip->name + "\": " + problem;
            Log::Get().Once(LogLevel::Warning, line, line);
        }
        layer.targets.push_back(index);
    }
}

// Brings any target into four floats so that one blend loop serves all kinds. Returns false when
// the object or component no longer exists.
bool ClipMixer::Read(const Target& t, Value& out) const {
    auto* object = static_cast<GameObject*>(Object::Resolve(t.object));
    if (!object) return false;
    out = {};
    switch (t.property) {
        case CurveProperty::Position: {
            const Vec3 p = object->LocalPosition();
            out = {p.x, p.y, p.z, 0};
            return true;
        }
        case CurveProperty::Scale: {
            const Vec3 s = object->LocalScale();
            out = {s.x, s.y, s.z, 0};
            return true;
        }
        case CurveProperty::Rotation: {
            const Quat q = object->LocalRotation();
            out = {q.x, q.y, q.z, q.w};
            return true;
        }
        case CurveProperty::Field: break;
    }
    auto* component = static_cast<Component*>(Object::Resolve(t.component));
    if (!component) return false;
    void* p = t.field->address(component);
    switch (t.field->type->kind) {
        case Kind::Bool: out[0] = *static_cast<bool*>(p) ? 1.0f : 0.0f; break;
        case Kind::Int: out[0] = static_cast<float>(*static_cast<int*>(p)); break;
        case Kind::Float: out[0] = *static_cast<float*>(p); break;
        case Kind::Vec2: { const Vec2 v = *static_cast<Vec2*>(p); out = {v.x, v.y, 0, 0}; break; }
        case Kind::Vec3: { const Vec3 v = *static_cast<Vec3*>(p); out = {v.x, v.y, v.z, 0}; break; }
        case Kind::Vec4: { const Vec4 v = *static_cast<Vec4*>(p); out = {v.x, v.y, v.z, v.w}; break; }
        case Kind::Color: { const Color c = *static_cast<Color*>(p); out = {c.r, c.g, c.b, c.a}; break; }
        default: return false;
    }
    return true;
}

void ClipMixer::Write(const Target& t, const Value& v) const {
    auto* object = static_cast<GameObject*>(Object::Resolve(t.object));
    if (!object) return;
    switch (t.property) {
        case CurveProperty::Position: object->SetLocalPosition({v[0], v[1], v[2]}); return;
        case CurveProperty::Scale: object->SetLocalScale({v[0], v[1], v[2]}); return;
        // Normalised because blended or rounded components can drift from unit length.
        case CurveProperty::Rotation: object->SetLocalRotation(Quat{v[0], v[1], v[2], v[3]}.Normalized()); return;
        case CurveProperty::Field: break;
    }
    auto* component = static_cast<Component*>(Object::Resolve(t.component));
    if (!component) return;
    void* p = t.field->address(component);
    switch (t.field->type->kind) {
        // A blended bool flips at the halfway point: from false to true it changes once the weight
        // reaches 0.5.
        case Kind::Bool: *static_cast<bool*>(p) = v[0] >= 0.5f; break;
        // Rounds to the nearest integer, so 2.7 becomes 3 where a plain cast would give 2.
        case Kind::Int: *static_cast<int*>(p) = static_cast<int>(std::lround(v[0])); break;
        case Kind::Float: *static_cast<float*>(p) = v[0]; break;
        case Kind::Vec2: *static_cast<Vec2*>(p) = {v[0], v[1]}; break;
        case Kind::Vec3: *static_cast<Vec3*>(p) = {v[0], v[1], v[2]}; break;
        case Kind::Vec4: *static_cast<Vec4*>(p) = {v[0], v[1], v[2], v[3]}; break;
        case Kind::Color: *static_cast<Color*>(p) = {v[0], v[1], v[2], v[3]}; break;
        default: return;
    }
    // The raw write above bypasses the component, so this hook is its chance to react. It runs on
    // every write, even when the value is unchanged.
    if (t.field->afterSet) t.field->afterSet(component);
}

}  // namespace kd
