#pragma once
// The engine context: the one object that owns the engine's services for the life of a shell (or
// of one test). ke::context() reaches it from anywhere on the main thread.
//
// The services sit in fixed slots, lowest first; a context destroys them in the reverse order, so
// a service may use those below it until it is gone itself. The context makes the four base
// services (release pool, files, main-thread queue, missing-resource list) itself; ke::Engine
// (engine/context) makes the others. Objects of the game and of the shells that live as long as
// the context (the game's bridge, its notification manager, the simulated platform) are made on
// first use by object<T>() and destroyed before every service.
//
// Only one context exists at a time. Reaching for a service when there is none, or one its
// context was not given, is a programming error and stops the process with a clear line.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ke {

class ReleasePool;
class Files;
class MainThreadQueue;
class MissingResources;
class ImageCodec;
class Config;
class SettingsStore;
class HttpClient;
class AudioEngine;
class PlatformBridge;
class AdsPluginRegistry;
class TextureCache;
class FontLibrary;
class SceneRunner;

// Slots, lowest first.
enum class ServiceSlot : int {
  ReleasePool,
  Files,
  MainThreadQueue,
  MissingResources,
  Pictures,
  Config,
  Store,
  Http,
  Audio,
  Bridge,
  Ads,
  Textures,
  Fonts,
  Runner,
  Count
};

template <class T>
struct SlotOf;
#define KE_CONTEXT_SLOT(Type, Slot)                         \
  template <>                                               \
  struct SlotOf<Type> {                                     \
    static constexpr ServiceSlot value = ServiceSlot::Slot; \
  }
KE_CONTEXT_SLOT(ReleasePool, ReleasePool);
KE_CONTEXT_SLOT(Files, Files);
KE_CONTEXT_SLOT(MainThreadQueue, MainThreadQueue);
KE_CONTEXT_SLOT(MissingResources, MissingResources);
KE_CONTEXT_SLOT(ImageCodec, Pictures);
KE_CONTEXT_SLOT(Config, Config);
KE_CONTEXT_SLOT(SettingsStore, Store);
KE_CONTEXT_SLOT(HttpClient, Http);
KE_CONTEXT_SLOT(AudioEngine, Audio);
KE_CONTEXT_SLOT(PlatformBridge, Bridge);
KE_CONTEXT_SLOT(AdsPluginRegistry, Ads);
KE_CONTEXT_SLOT(TextureCache, Textures);
KE_CONTEXT_SLOT(FontLibrary, Fonts);
KE_CONTEXT_SLOT(SceneRunner, Runner);
#undef KE_CONTEXT_SLOT

class EngineContext {
 public:
  // Makes the base services and becomes the current context.
  EngineContext();
  // Destroys the objects made by object<T>() (last made first), then the services, highest slot
  // first; the current context is none afterwards.
  virtual ~EngineContext();
  EngineContext(const EngineContext&) = delete;
  EngineContext& operator=(const EngineContext&) = delete;

  // The current context; stops the process when there is none.
  static EngineContext& current();
  // The current context, or null (code that may run after the shell shut down).
  static EngineContext* find();

  ReleasePool& releasePool() { return get<ReleasePool>(); }
  Files& files() { return get<Files>(); }
  MainThreadQueue& mainThread() { return get<MainThreadQueue>(); }
  MissingResources& missingResources() { return get<MissingResources>(); }
  // Decodes and encodes picture files (the null codec until a backend puts its own there).
  ImageCodec& pictures() { return get<ImageCodec>(); }
  Config& config() { return get<Config>(); }
  // Made on first use (it opens its file in the writable folder, which the shell sets first).
  SettingsStore& store() { return get<SettingsStore>(); }
  HttpClient& http() { return get<HttpClient>(); }
  AudioEngine& audio() { return get<AudioEngine>(); }
  PlatformBridge& bridge() { return get<PlatformBridge>(); }
  AdsPluginRegistry& ads() { return get<AdsPluginRegistry>(); }
  TextureCache& textures() { return get<TextureCache>(); }
  FontLibrary& fonts() { return get<FontLibrary>(); }
  SceneRunner& runner() { return get<SceneRunner>(); }

  // The service of type T (made now if its slot has a maker); stops when the slot is empty.
  template <class T>
  T& get() {
    return *static_cast<T*>(service(SlotOf<T>::value, typeName<T>()));
  }
  // The service of type T when it is there (never makes it), else null.
  template <class T>
  T* peek() const {
    return static_cast<T*>(slots_[index(SlotOf<T>::value)].object);
  }
  // Puts a service in its slot, replacing (and destroying) the one there.
  template <class T>
  void install(std::unique_ptr<T> service) {
    put(SlotOf<T>::value, service.release(), [](void* p) { delete static_cast<T*>(p); });
  }
  // Lets the slot make its service on first use.
  template <class T>
  void installMaker(std::function<std::unique_ptr<T>()> make) {
    setMaker(SlotOf<T>::value, [make = std::move(make)](EngineContext& c) { c.install(make()); });
  }
  // Destroys the service of a slot now (a maker makes it again on next use).
  template <class T>
  void drop() {
    put(SlotOf<T>::value, nullptr, nullptr);
  }

  // An object that lives as long as the context, made (default-constructed) on first use.
  template <class T>
  T& object() {
    if (void* there = objectSlot(tag<T>())) return *static_cast<T*>(there);
    T* made = new T();
    // The constructor may itself have made objects; this one is destroyed before them.
    objectSlot(tag<T>()) = made;
    objects_.push_back({made, [](void* p) { delete static_cast<T*>(p); }});
    return *made;
  }
  // Destroys the object of type T now, if it was made (object<T>() makes a new one).
  template <class T>
  void dropObject() {
    destroyObject(objectSlot(tag<T>()));
  }
  // The object of type T if it was made, else null.
  template <class T>
  T* findObject() {
    return static_cast<T*>(objectSlot(tag<T>()));
  }

  // True while the destructor runs.
  bool shuttingDown() const { return shuttingDown_; }

 private:
  struct Slot {
    void* object = nullptr;
    void (*destroy)(void*) = nullptr;
    std::function<void(EngineContext&)> make;
  };
  struct Owned {
    void* object;
    void (*destroy)(void*);
  };
  static constexpr int index(ServiceSlot s) { return static_cast<int>(s); }
  template <class T>
  static const void* tag() {
    static const char t = 0;
    return &t;
  }
  template <class T>
  static const char* typeName() {
    return __PRETTY_FUNCTION__;
  }
  void* service(ServiceSlot s, const char* what);
  void put(ServiceSlot s, void* object, void (*destroy)(void*));
  void setMaker(ServiceSlot s, std::function<void(EngineContext&)> make);
  void*& objectSlot(const void* tag);
  void destroyObject(void*& slot);

  Slot slots_[static_cast<int>(ServiceSlot::Count)];
  std::vector<std::pair<const void*, void*>> objectIndex_;
  std::vector<Owned> objects_;
  bool shuttingDown_ = false;
};

// The current engine context (see EngineContext::current()).
inline EngineContext& context() { return EngineContext::current(); }

}  // namespace ke
