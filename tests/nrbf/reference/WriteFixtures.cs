// Reference tool for the save-file format: writes GameData records with the .NET BinaryFormatter,
// reads such a file back and prints it, and times the formatter for comparison with our encoder.
//
// Build (Debian mono): mcs -out:Torvane.exe WriteFixtures.cs
//   mono Torvane.exe write DIR        writes the fixture files into DIR
//   mono Torvane.exe dump FILE        prints the GameData record in FILE (any library name accepted)
//   mono Torvane.exe bench N          times N encodes and N decodes of the default record
//
// The assembly is named "Torvane" on purpose: the library record of every fixture then carries the
// same library name as the game's own encoder, so our output can be compared byte for byte.
using System;
using System.Diagnostics;
using System.IO;
using System.Collections.Generic;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class CarData
{
    public bool unlocked;

    public CarData() { unlocked = false; }
}

[Serializable]
public class GameData
{
    public int balance;
    public int coins;
    public int grenades;
    public int TotalScore;
    public int levelsUnlocked;
    public int survivalRecordTime;
    public int selectedCar;
    public CarData[] carData;

    public GameData()
    {
        carData = new CarData[5];
        balance = 100;
        coins = 2;
        grenades = 1;
        TotalScore = 0;
        levelsUnlocked = 1;
        survivalRecordTime = 0;
        selectedCar = 0;
        InitializeCarNames();
    }

    public void InitializeCarNames()
    {
        for (int i = 0; i < carData.Length; i++) carData[i] = new CarData();
        carData[0].unlocked = true;
    }
}

// Not part of the game: one field of every kind the formatter writes, so the generic graph reader
// sees every primitive type, strings (shared and null), boxed values, every array record, a system
// class (List<int>), an inline struct with a negative id, a rectangular and a jagged array.
[Serializable]
public struct Pt
{
    public int x;
    public short y;
}

[Serializable]
public class Kinds
{
    public bool b = true;
    public byte u8 = 200;
    public char c = '\u20ac';
    public decimal m = -12.5m;
    public double d = 1.5;
    public short i16 = -2;
    public int i32 = -3;
    public long i64 = long.MinValue;
    public sbyte i8 = -4;
    public float f = 2.25f;
    public TimeSpan ts = TimeSpan.FromSeconds(1);
    public DateTime dt = new DateTime(2020, 1, 2, 3, 4, 5, DateTimeKind.Utc);
    public ushort u16 = 65535;
    public uint u32 = 4000000000;
    public ulong u64 = ulong.MaxValue;
    public string s = "h\u00e9llo";
    public string s2;
    public string nul = null;
    public object boxed = 42;
    public object boxedD = 3.0;
    public int[] ints = { 1, 2, 3 };
    public string[] strs = { "a", null, null, "b" };
    public object[] objs;
    public List<int> list = new List<int> { 7, 8 };
    public Pt pt;
    public int[,] grid = new int[2, 3];
    public int[][] jag = { new int[] { 1 }, null };

    public Kinds()
    {
        s2 = s;
        objs = new object[] { 1, "x", null, s, new Pt() };
        pt.x = 5;
        pt.y = 6;
        grid[1, 2] = 9;
    }
}

// Resolves GameData and CarData to this assembly whatever library name the stream records.
sealed class AnyLibraryBinder : SerializationBinder
{
    public override Type BindToType(string assemblyName, string typeName)
    {
        Type t = typeof(GameData).Assembly.GetType(typeName);
        if (t != null) return t;
        return Type.GetType(typeName + ", " + assemblyName, true);
    }
}

static class WriteFixtures
{
    static byte[] Encode(object o, FormatterTypeStyle style = FormatterTypeStyle.TypesAlways)
    {
        var ms = new MemoryStream();
        var f = new BinaryFormatter();
        f.TypeFormat = style;
        f.Serialize(ms, o);
        return ms.ToArray();
    }

    static object Decode(byte[] bytes)
    {
        var f = new BinaryFormatter();
        f.Binder = new AnyLibraryBinder();
        return f.Deserialize(new MemoryStream(bytes));
    }

    static void Write(string dir, string name, GameData d)
    {
        File.WriteAllBytes(Path.Combine(dir, name + ".bin"), Encode(d));
    }

    static GameData WithCars(int length, Func<int, CarData> make)
    {
        var d = new GameData();
        d.carData = new CarData[length];
        for (int i = 0; i < length; i++) d.carData[i] = make(i);
        return d;
    }

    static void WriteAll(string dir)
    {
        Directory.CreateDirectory(dir);
        Write(dir, "defaults", new GameData());

        var odd = new GameData();
        odd.balance = int.MinValue;
        odd.coins = int.MaxValue;
        odd.grenades = -1;
        odd.TotalScore = -123456789;
        odd.levelsUnlocked = 0;
        odd.survivalRecordTime = 2147483646;
        odd.selectedCar = -7;
        Write(dir, "odd_values", odd);

        var owned = new GameData();
        owned.balance = 730;
        owned.coins = 0;
        owned.grenades = 12;
        owned.TotalScore = 4500;
        owned.levelsUnlocked = 20;
        owned.survivalRecordTime = 365;
        owned.selectedCar = 4;
        foreach (var c in owned.carData) c.unlocked = true;
        Write(dir, "all_owned", owned);

        // Elements 1 and 3 are the same CarData object; element 4 repeats element 0.
        var shared = new GameData();
        shared.carData[3] = shared.carData[1];
        shared.carData[4] = shared.carData[0];
        shared.carData[1].unlocked = true;
        Write(dir, "shared_reference", shared);

        var oneNull = new GameData();
        oneNull.carData[2] = null;
        Write(dir, "null_element", oneNull);

        // Runs of one, two, three nulls, and a trailing run.
        Write(dir, "null_runs", WithCars(12, i =>
            (i == 1 || i == 3 || i == 4 || i == 6 || i == 7 || i == 8 || i >= 10) ? null : new CarData()));

        // A long run of nulls (more than 255).
        Write(dir, "null_run_long", WithCars(300, i => i == 0 || i == 299 ? new CarData() : null));

        Write(dir, "all_null", WithCars(5, i => null));

        var three = WithCars(3, i => new CarData());
        three.carData[2].unlocked = true;
        Write(dir, "three_cars", three);

        Write(dir, "eight_cars", WithCars(8, i => { var c = new CarData(); c.unlocked = i % 2 == 1; return c; }));

        Write(dir, "no_cars", WithCars(0, i => null));

        var nullArray = new GameData();
        nullArray.carData = null;
        Write(dir, "null_array", nullArray);

        // Not a GameData: a CarData as the root object.
        File.WriteAllBytes(Path.Combine(dir, "root_car_data.bin"), Encode(new CarData()));

        // The same record without member types (ClassWithMembers records, boxed member values).
        File.WriteAllBytes(Path.Combine(dir, "untyped.bin"),
                           Encode(new GameData(), FormatterTypeStyle.TypesWhenNeeded));

        File.WriteAllBytes(Path.Combine(dir, "kinds.bin"), Encode(new Kinds()));
        File.WriteAllBytes(Path.Combine(dir, "kinds_untyped.bin"),
                           Encode(new Kinds(), FormatterTypeStyle.TypesWhenNeeded));
    }

    static void Dump(string file)
    {
        object o = Decode(File.ReadAllBytes(file));
        var d = o as GameData;
        if (d == null)
        {
            Console.WriteLine("root " + (o == null ? "null" : o.GetType().FullName));
            return;
        }
        Console.WriteLine("balance " + d.balance);
        Console.WriteLine("coins " + d.coins);
        Console.WriteLine("grenades " + d.grenades);
        Console.WriteLine("TotalScore " + d.TotalScore);
        Console.WriteLine("levelsUnlocked " + d.levelsUnlocked);
        Console.WriteLine("survivalRecordTime " + d.survivalRecordTime);
        Console.WriteLine("selectedCar " + d.selectedCar);
        if (d.carData == null)
        {
            Console.WriteLine("carData null");
            return;
        }
        Console.WriteLine("carData " + d.carData.Length);
        for (int i = 0; i < d.carData.Length; i++)
        {
            CarData c = d.carData[i];
            string same = "";
            for (int j = 0; j < i; j++)
                if (c != null && ReferenceEquals(c, d.carData[j])) { same = " same-as " + j; break; }
            Console.WriteLine("carData[" + i + "] " + (c == null ? "null" : (c.unlocked ? "unlocked" : "locked")) + same);
        }
    }

    static void Bench(int n)
    {
        var d = new GameData();
        byte[] bytes = Encode(d);
        for (int i = 0; i < 2000; i++) { Encode(d); Decode(bytes); } // warm-up (JIT)

        var sw = Stopwatch.StartNew();
        long total = 0;
        for (int i = 0; i < n; i++) total += Encode(d).Length;
        sw.Stop();
        double encodeNs = sw.Elapsed.TotalMilliseconds * 1e6 / n;

        var plain = new BinaryFormatter(); // no binder: same work as the game's loader
        sw = Stopwatch.StartNew();
        int sum = 0;
        for (int i = 0; i < n; i++) sum += ((GameData)plain.Deserialize(new MemoryStream(bytes))).balance;
        sw.Stop();
        double decodeNs = sw.Elapsed.TotalMilliseconds * 1e6 / n;

        Console.WriteLine("mono BinaryFormatter, " + n + " iterations, " + bytes.Length + " bytes per record");
        Console.WriteLine("encode_ns_per_record " + encodeNs.ToString("F0"));
        Console.WriteLine("decode_ns_per_record " + decodeNs.ToString("F0"));
        Console.WriteLine("checksum " + (total + sum));
    }

    static int Main(string[] args)
    {
        if (args.Length == 2 && args[0] == "write") { WriteAll(args[1]); return 0; }
        if (args.Length == 2 && args[0] == "dump") { Dump(args[1]); return 0; }
        if (args.Length == 2 && args[0] == "bench") { Bench(int.Parse(args[1])); return 0; }
        Console.Error.WriteLine("usage: Torvane.exe write DIR | dump FILE | bench N");
        return 2;
    }
}
