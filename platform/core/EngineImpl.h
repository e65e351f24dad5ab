/*
 * Searches for components by type down an object tree, up through its parents or across whole
 * scenes, and builds method tables and systems on first request. The downward searches share
 * WalkDown, whose callback returns false to stop; the Engine searches run them on the root objects
 * of each scene, and Component's versions forward to its game object. Components match through
 * dynamic_cast, so asking for a base class also finds derived ones, while systems match on the
 * exact type. Results are raw pointers that carry no ownership.
 */
#pragma once
// Template bodies of Engine.h.

template <class C>
const MethodTable& MethodTable::Of() {
    // Built once, on the first call for C. The recursion up Super ends at Component, which starts
    // from an empty table, so base entries are in place before C adds its own.
    static const MethodTable table = [] {
        MethodTable t;
        if constexpr (!std::is_same_v<C, Component>) {
            t = MethodTable::Of<typename C::Super>();
            // Only a class that declares its own RegisterMethods adds names; otherwise the base's would run twice.
            if (&C::RegisterMethods != &C::Super::RegisterMethods) C::RegisterMethods(t);
        }
        return t;
    }();
    return table;
}

// Depth-first: an object's own components come before those of its children. False means f asked
// to stop, and it passes up through every level; a skipped inactive object returns true so that
// its siblings are still visited.
template <class T, class F>
bool GameObject::WalkDown(bool includeInactive, F&& f) const {
    if (!includeInactive && !ActiveInHierarchy()) return true;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()))
            if (!f(t)) return false;
    for (auto& child : children_)
        if (!child->template WalkDown<T>(includeInactive, f)) return false;
    return true;
}

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    WalkDown<T>(includeInactive, [&](T* t) { found = t; return false; });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    WalkDown<T>(includeInactive, [&](T* t) { out.push_back(t); return true; });
    return out;
}

// Starts at this object itself. An inactive object is passed over rather than ending the climb,
// since a parent above it may still be active.
template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

// This and the forwarders below need gameObject_ to be set already.
inline Transform& Component::transform() const { return gameObject_->transform; }

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return gameObject_->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent(bool inc) const { return gameObject_->GetComponentInParent<T>(inc); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return gameObject_->GetComponentsInChildren<T>(inc);
}

template <class T>
T* Engine::FindFirstObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    for (Scene* s : {activeScene_.get(), persistentScene_.get()}) {
        if (!s) continue;
        for (auto& root : s->Roots()) {
            if (auto* t = root->GetComponentInChildren<T>(includeInactive)) { found = t; break; }
        }
        // The inner break leaves only the loop over roots; this one keeps the persistent scene
        // from being searched after a hit in the active scene.
        if (found) break;
    }
    return found;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Scene* s : {activeScene_.get(), persistentScene_.get()}) {
        if (!s) continue;
        for (auto& root : s->Roots())
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <class S>
S& Engine::GetSystem() {
    if (S* s = FindSystem<S>()) return *s;
    auto sys = std::make_unique<S>();
    S* raw = sys.get();
    // systems_ takes ownership here, and raw stays valid because moving the unique_ptr does not
    // move the system itself.
    systems_.emplace_back(&typeid(S), std::move(sys));
    AddSystemToPhases(*raw);
    return *raw;
}

template <class S>
S* Engine::FindSystem() const {
    for (auto& [type, sys] : systems_)
        if (*type == typeid(S)) return static_cast<S*>(sys.get());
    return nullptr;
}
