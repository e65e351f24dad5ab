/*
 * Keeps the clip catalogue, the registered sources and listeners, and a bounded log of plays.
 * Clips registered directly, read from JSON or fetched from the assets on first lookup all end up
 * in one map keyed by address. Step advances the enabled sources once per Input phase unless
 * paused, and Record copies a source's settings into the log at the moment of a start. Sources and
 * listeners are held as handles and resolved at each use, so destroyed ones are passed over.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <filesystem>

#include "platform/scenes/Assets.h"
#include "platform/core/FieldsJsonImpl.h"
#include "platform/core/Log.h"

namespace {
// The shortest length ClipLength reports for a known clip, since RegisterClip itself accepts a
// length of zero or less.
constexpr double kMinClipLength = 1e-3;
}  // namespace

Audio::Audio() = default;

Audio& Audio::Get() { return Engine::Current().GetSystem<Audio>(); }

void Audio::RegisterClip(AudioClip clip) {
    // Copied, not moved out, because the stored clip has to keep its own address. Registering an
    // address again replaces the earlier clip.
    std::string key = clip.address;
    clips_[std::move(key)] = std::move(clip);
}

const AudioClip* Audio::FindClip(std::string_view address) const {
    auto it = clips_.find(address);
    if (it != clips_.end()) return &it->second;
    // Clips are catalogued with the other assets; the first use takes the description from there.
    if (!Assets::Exists(address)) return nullptr;
    AssetLoad load = Assets::Load(address);
    if (!load.Succeeded() || !load.asset || !load.asset->Audio()) return nullptr;
    // The lookup is const for callers but fills the catalogue, so the next request for this
    // address is answered from the map.
    auto& self = const_cast<Audio&>(*this);
    self.RegisterClip(*load.asset->Audio());
    // The clip was registered under its own address and is looked up by the requested one, so the
    // two must be equal. Map entries do not move, so the pointer stays valid as further clips are
    // added.
    return &self.clips_.find(address)->second;
}

double Audio::ClipLength(std::string_view address) {
    if (const AudioClip* c = FindClip(address)) return std::max<double>(c->length, kMinClipLength);
    if (warnedUnknown_.insert(std::string(address)).second)
        Log::Warning("Audio: clip \"" + std::string(address) + "\" is not in the catalogue; it lasts " +
                     std::to_string(AudioClip::kDefaultLength) + " s");
    return AudioClip::kDefaultLength;
}

std::vector<std::string> Audio::LoadClipCatalogue(std::string_view json) {
    std::vector<std::string> errors;
    // The last argument turns exceptions off; malformed text comes back as a discarded value,
    // tested below.
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_array()) {
        errors.push_back("not a JSON array of clips");
        return errors;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        std::string at = "clip " + std::to_string(i);
        if (!j[i].is_object()) {
            errors.push_back(at + ": not an object");
            continue;
        }
        AudioClip clip;
        // A field error is reported but does not drop the clip, which is still registered if it
        // has an address.
        for (const std::string& e : FieldsFromJson(j[i], clip)) errors.push_back(at + ": " + e);
        if (clip.address.empty()) {
            errors.push_back(at + ": no address");
            continue;
        }
        // Written as a negation so that NaN is caught too. The clip is kept, with the default
        // length.
        if (!(clip.length > 0)) {
            errors.push_back("\"" + clip.address + "\": length must be above 0");
            clip.length = AudioClip::kDefaultLength;
        }
        RegisterClip(std::move(clip));
    }
    return errors;
}

void Audio::SetVolume(float volume) { volume_ = MathF::Clamp01(volume); }

std::vector<AudioPlayRecord> Audio::PlaysOf(std::string_view clip) const {
    std::vector<AudioPlayRecord> out;
    for (const AudioPlayRecord& r : log_)
        if (r.clip == clip) out.push_back(r);
    return out;
}

std::vector<AudioSource*> Audio::Sources() const {
    std::vector<AudioSource*> out;
    for (const auto& h : sources_)
        if (AudioSource* s = h.Get(); s && s->IsActiveAndEnabled()) out.push_back(s);
    return out;
}

AudioListener* Audio::Listener() const {
    for (const auto& h : listeners_)
        if (AudioListener* l = h.Get(); l && l->IsActiveAndEnabled()) return l;
    return nullptr;
}

// Compared by id, so adding a source twice does not make it advance twice in one frame.
void Audio::Add(AudioSource& source) {
    for (const auto& h : sources_)
        if (h.Id() == source.Id()) return;
    sources_.emplace_back(&source);
}

void Audio::Remove(AudioSource& source) {
    std::erase_if(sources_, [&](const auto& h) { return h.Id() == source.Id(); });
}

void Audio::Add(AudioListener& listener) {
    for (const auto& h : listeners_)
        if (h.Id() == listener.Id()) return;
    listeners_.emplace_back(&listener);
}

void Audio::Remove(AudioListener& listener) {
    std::erase_if(listeners_, [&](const auto& h) { return h.Id() == listener.Id(); });
}

uint64_t Audio::Record(const AudioSource& source, const std::string& clip, bool oneShot, float volumeScale) {
    AudioPlayRecord r;
    r.serial = nextSerial_++;
    r.clip = clip;
    r.source = source.Name();
    r.oneShot = oneShot;
    // A one-shot is logged as not looping even when its source loops.
    r.loop = !oneShot && source.loop;
    // The clamp comes before the scale: a source volume of 1.5 with scale 0.5 gives 0.5, not 0.75.
    r.volume = MathF::Clamp01(source.volume) * volumeScale;
    r.heardVolume = source.HeardVolume() * volumeScale;
    r.pitch = source.pitch;
    r.spatialBlend = source.spatialBlend;
    r.position = source.transform().Position();
    r.time = Engine::Current().UnscaledTime();
    log_.push_back(std::move(r));
    while (log_.size() > kLogCapacity) log_.pop_front();
    // The capacity is above 0, so trimming from the front cannot remove the record just added.
    return log_.back().serial;
}

void Audio::Step(Phase phase, double scaledDt, double unscaledDt) {
    // A pause stops the clean-up of dead handles below as well as the sources.
    if (phase != Phase::Input || paused_) return;
    // An index stays usable if an Advance leads to another source being added, where an iterator
    // could be invalidated.
    for (size_t i = 0; i < sources_.size(); ++i)
        if (AudioSource* s = sources_[i].Get(); s && s->IsActiveAndEnabled()) s->Advance(unscaledDt);
    // Done after the loop so that entries do not shift under the index. Destroyed sources go;
    // those merely disabled are not removed here.
    std::erase_if(sources_, [](const auto& h) { return !h.IsAlive(); });
}
