// The static façades over the current runtime.
#include "Engine/Core/Application.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneManager.h"
#include "Engine/Input/Input.h"
#include "Engine/Random/Random.h"
#include "Engine/Storage/KeyValueStore.h"
#include "Engine/Storage/PlayerPrefs.h"

namespace Engine {

// Lets game code reach the application, scenes, input, random numbers and preferences through
// static calls, without holding a runtime. Each call looks up Runtime::Current() afresh and
// forwards to it or to one of its parts. Nothing is cached here, so a call acts on whichever
// runtime is current at that moment, and one must exist before any of these are used.
std::filesystem::path Application::persistentDataPath() { return Runtime::Current().dataDir(); }
int Application::targetFrameRate() { return Runtime::Current().time().targetFrameRate; }
// Writes the same field that targetFrameRate() reads, with the number passed through unchanged,
// zero and negative included.
void Application::SetTargetFrameRate(int framesPerSecond) { Runtime::Current().time().targetFrameRate = framesPerSecond; }
// Files a request and returns, so the code after this call still runs within the current frame.
void Application::Quit() { Runtime::Current().RequestQuit(); }
bool Application::isFocused() { return Runtime::Current().focused(); }

void SceneManager::LoadScene(int buildIndex) { Runtime::Current().LoadScene(buildIndex); }
Scene& SceneManager::GetActiveScene() { return Runtime::Current().activeScene(); }

bool Input::GetKeyDown(KeyCode key) { return Runtime::Current().input().GetKeyDown(key); }
bool Input::GetKey(KeyCode key) { return Runtime::Current().input().GetKey(key); }
bool Input::GetKeyUp(KeyCode key) { return Runtime::Current().input().GetKeyUp(key); }
bool Input::GetMouseButtonDown(int button) { return Runtime::Current().input().GetMouseButtonDown(button); }
bool Input::GetMouseButton(int button) { return Runtime::Current().input().GetMouseButton(button); }
bool Input::GetMouseButtonUp(int button) { return Runtime::Current().input().GetMouseButtonUp(button); }
Vector2 Input::mousePosition() { return Runtime::Current().input().mousePosition(); }
Vector2 Input::joystick() { return Runtime::Current().input().joystick(); }

// The argument types choose the overload: Range(0, 10) draws an int and Range(0.0f, 10.0f) a
// float. Between these two, a mixed call such as Range(0, 1.0f) is ambiguous and does not compile.
int Random::Range(int min, int max) { return Runtime::Current().random().Range(min, max); }
float Random::Range(float min, float max) { return Runtime::Current().random().Range(min, max); }
float Random::value() { return Runtime::Current().random().value(); }
Vector2 Random::insideUnitCircle() { return Runtime::Current().random().insideUnitCircle(); }
Vector3 Random::insideUnitSphere() { return Runtime::Current().random().insideUnitSphere(); }
Quaternion Random::rotation() { return Runtime::Current().random().rotation(); }
// Reseeds the runtime's generator, which the draws above also use, so it changes the sequence for
// other callers as well.
void Random::InitState(uint32_t seed) { Runtime::Current().random().Seed(seed); }

bool PlayerPrefs::HasKey(const std::string& key) { return Runtime::Current().prefs().HasKey(key); }
// The default travels down with the key, so the store decides when it applies.
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Runtime::Current().prefs().GetInt(key, defaultValue); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Runtime::Current().prefs().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Runtime::Current().prefs().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Runtime::Current().prefs().SetInt(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Runtime::Current().prefs().SetFloat(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Runtime::Current().prefs().SetString(key, value);
}
void PlayerPrefs::DeleteKey(const std::string& key) { Runtime::Current().prefs().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Runtime::Current().prefs().DeleteAll(); }
// Goes to the store's Flush, which none of the setters or deletes above call themselves.
void PlayerPrefs::Save() { Runtime::Current().prefs().Flush(); }

} // namespace Engine
