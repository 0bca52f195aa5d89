// The framework's save records, as the standard serializer sees them: same library, names and fields.
using System;

[assembly: System.Reflection.AssemblyVersion("0.0.0.0")]

namespace Tessera.Entity
{
    [Serializable]
    public abstract class EntitySaveData
    {
        public int definitionId;
        public string uid;
    }
}

namespace Tessera.Achievements
{
    [Serializable]
    public struct TreasureSaveData
    {
        public int id;
        public bool claimed;

        public TreasureSaveData(int id, bool claimed)
        {
            this.id = id;
            this.claimed = claimed;
        }
    }
}

namespace Tessera.CreativeTracker
{
    [Serializable]
    public class InputEventPoint
    {
        public int frame;
        public Engine.KeyCode[] keyCodes;
        public float jx;
        public float jy;
    }
}
