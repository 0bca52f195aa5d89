// A test peer that uses the standard binary serializer: it writes sample streams of the
// framework's records and reads streams back, printing every field in a canonical text that
// the C++ tests build from their own records the same way.
//
//   SkirmishPeer.exe write SAMPLE FILE   writes SAMPLE (points, treasures, workers, worker, empty)
//                                        to FILE and prints it
//   SkirmishPeer.exe read FILE           reads FILE and prints what it holds
//
// Canonical text: for an array root "array TYPE COUNT" then one line per item; for a record
// "TYPE name=value ..." with fields (those of base classes too) sorted by name; integers in
// decimal, bools true/false, Single "f:" and Double "d:" with their bits in hex, strings "s:"
// with their UTF-8 bytes in hex, arrays "[a,b]", null "null".
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using Tessera.Achievements;
using Tessera.CreativeTracker;

[assembly: AssemblyVersion("0.0.0.0")]

namespace Samples
{
    public enum Shift : sbyte
    {
        Day = 1,
        Night = -1,
    }

    // A game's own entity record, in a library of its own, deriving from the framework's base.
    // The standard serializer writes its enum field as a class member holding a boxed value.
    [Serializable]
    public class WorkerSaveData : Tessera.Entity.EntitySaveData
    {
        public string name;
        public long coins;
        public double rate;
        public byte level;
        public int[] history;
        public Shift shift;
        private short _mood;

        public WorkerSaveData(short mood) { _mood = mood; }
        public short Mood { get { return _mood; } }
    }
}

static class Peer
{
    static int Main(string[] args)
    {
        try
        {
            if (args.Length == 3 && args[0] == "write")
            {
                object sample = Sample(args[1]);
                using (var file = File.Create(args[2])) new BinaryFormatter().Serialize(file, sample);
                Console.Write(Describe(sample));
                return 0;
            }
            if (args.Length == 2 && args[0] == "read")
            {
                object read;
                using (var file = File.OpenRead(args[1])) read = new BinaryFormatter().Deserialize(file);
                Console.Write(Describe(read));
                return 0;
            }
            Console.Error.WriteLine("usage: SkirmishPeer.exe write SAMPLE FILE | read FILE");
            return 2;
        }
        catch (Exception e)
        {
            Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
            return 1;
        }
    }

    static float Bits(uint bits) { return BitConverter.ToSingle(BitConverter.GetBytes(bits), 0); }

    static object Sample(string name)
    {
        switch (name)
        {
            case "points":
                return new[] {
                    new InputEventPoint { frame = 0 },
                    new InputEventPoint { frame = 1, keyCodes = new[] { (Engine.KeyCode)97, (Engine.KeyCode)0, (Engine.KeyCode)int.MinValue, (Engine.KeyCode)int.MaxValue }, jx = -0.0f, jy = float.Epsilon },
                    new InputEventPoint { frame = int.MaxValue, keyCodes = new Engine.KeyCode[0], jx = Bits(0x7fc00001), jy = float.PositiveInfinity },
                    new InputEventPoint { frame = int.MinValue, keyCodes = new[] { (Engine.KeyCode)273 }, jx = float.MaxValue, jy = -1.0f },
                };
            case "treasures":
                return new[] { new TreasureSaveData(0, false), new TreasureSaveData(-1, true), new TreasureSaveData(int.MaxValue, true), new TreasureSaveData(int.MinValue, false) };
            case "workers":
            {
                string sharedUid = "0123456789abcdef0123456789abcdef";
                return new[] {
                    new Samples.WorkerSaveData(-7) { definitionId = 7, uid = sharedUid, name = "\u00c6r\u00f8 \u2013 \u6771\u4eac \ud83d\ude80", coins = long.MinValue, rate = double.Epsilon, level = 255, history = new[] { 1, -2, int.MaxValue }, shift = Samples.Shift.Night },
                    new Samples.WorkerSaveData(short.MaxValue) { definitionId = -1, uid = null, name = "", coins = long.MaxValue, rate = -0.0, level = 0, history = null },
                    new Samples.WorkerSaveData(short.MinValue) { uid = sharedUid, name = null, rate = double.NaN, history = new int[0], shift = Samples.Shift.Day },
                };
            }
            case "worker":
                return new Samples.WorkerSaveData(1) { definitionId = 3, uid = "fedcba9876543210fedcba9876543210", name = "Gr\u00fc\u00dfe", coins = 1L << 40, rate = 0.1, level = 9, history = new[] { 5 }, shift = (Samples.Shift)sbyte.MinValue };
            case "empty":
                return new InputEventPoint[0];
        }
        throw new ArgumentException("unknown sample " + name);
    }

    static string Describe(object root)
    {
        var text = new StringBuilder();
        var array = root as Array;
        if (array != null)
        {
            text.Append("array ").Append(array.GetType().GetElementType().FullName).Append(' ').Append(array.Length).Append('\n');
            foreach (object item in array) text.Append(item == null ? "null" : Record(item)).Append('\n');
        }
        else
        {
            text.Append(Record(root)).Append('\n');
        }
        return text.ToString();
    }

    static string Record(object record)
    {
        var fields = new List<FieldInfo>();
        for (Type t = record.GetType(); t != null && t != typeof(object) && t != typeof(ValueType); t = t.BaseType)
            fields.AddRange(t.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly)
                .Where(f => !f.IsNotSerialized));
        var parts = fields.OrderBy(f => f.Name, StringComparer.Ordinal).Select(f => f.Name + "=" + Value(f.GetValue(record)));
        return record.GetType().FullName + " " + string.Join(" ", parts);
    }

    static string Value(object value)
    {
        if (value == null) return "null";
        if (value is bool) return (bool)value ? "true" : "false";
        if (value is float) return "f:" + BitConverter.ToUInt32(BitConverter.GetBytes((float)value), 0).ToString("x8");
        if (value is double) return "d:" + BitConverter.DoubleToInt64Bits((double)value).ToString("x16");
        if (value is string) return "s:" + string.Concat(Encoding.UTF8.GetBytes((string)value).Select(b => b.ToString("x2")));
        if (value is Enum) return Convert.ToInt64(value).ToString();
        var array = value as Array;
        if (array != null) return "[" + string.Join(",", array.Cast<object>().Select(Value)) + "]";
        return Convert.ToString(value, System.Globalization.CultureInfo.InvariantCulture);
    }
}
