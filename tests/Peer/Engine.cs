// The engine's key-code enum as the peer knows it (the stream stores its integer values).
[assembly: System.Reflection.AssemblyVersion("0.0.0.0")]

namespace Engine
{
    public enum KeyCode
    {
        None = 0,
    }
}
