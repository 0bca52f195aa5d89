// Scene loading by build index, as game code sees it.
#pragma once

namespace Engine {

class Scene;

class SceneManager {
public:
    // Replaces the active scene at the end of the frame.
    static void LoadScene(int buildIndex);
    static Scene& GetActiveScene();
};

} // namespace Engine
